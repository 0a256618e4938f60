import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// What is left of the free membership, H:MM:SS.
Rectangle {
    id: card
    property string countdownText

    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: "white"
    border.color: AppTheme.blue100
    Accessible.role: Accessible.StaticText
    Accessible.name: "会员剩余时间 " + countdownText

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 8

        RowLayout {
            spacing: 8
            Rectangle {
                implicitWidth: freeBadge.implicitWidth + 14
                implicitHeight: freeBadge.implicitHeight + 6
                radius: height / 2
                color: AppTheme.blue100
                Label {
                    id: freeBadge
                    anchors.centerIn: parent
                    text: "免费会员"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: AppTheme.blue700
                }
            }
            ProfileIcon { name: "timer"; size: 18; color: AppTheme.blue600 }
            Label {
                text: "会员剩余时间"
                font.pixelSize: 13
                color: AppTheme.gray700
            }
        }
        Label {
            objectName: "countdownText"
            text: card.countdownText
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 32
            font.weight: Font.Bold
            color: AppTheme.blue700
        }
        Label {
            Layout.fillWidth: true
            text: "时间到期后将无法使用加速服务"
            font.pixelSize: 12
            color: AppTheme.gray500
            wrapMode: Text.Wrap
        }
    }
}
