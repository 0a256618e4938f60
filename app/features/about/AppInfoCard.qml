import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The app's icon, name, version and what it is for.
Rectangle {
    id: card
    property string appName
    property string versionLine

    objectName: "appInfoCard"
    implicitHeight: column.implicitHeight + 48
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 10

        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            Image {
                id: icon
                objectName: "appIcon"
                anchors.fill: parent
                source: "qrc:/assets/images/app_icon.png"
                sourceSize.width: 128
                sourceSize.height: 128
                visible: status === Image.Ready
                Accessible.role: Accessible.Graphic
                Accessible.name: card.appName
            }
            Rectangle {
                // an apps symbol on light blue while the icon cannot load
                objectName: "appIconFallback"
                anchors.fill: parent
                visible: icon.status !== Image.Ready
                radius: 14
                color: AppTheme.blue100
                Grid {
                    anchors.centerIn: parent
                    columns: 3
                    spacing: 4
                    Repeater {
                        model: 9
                        Rectangle {
                            width: 8
                            height: 8
                            radius: 2
                            color: AppTheme.primary
                        }
                    }
                }
            }
        }
        PlainLabel {
            objectName: "aboutAppName"
            Layout.alignment: Qt.AlignHCenter
            text: card.appName
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }
        Label {
            objectName: "aboutVersion"
            Layout.alignment: Qt.AlignHCenter
            text: card.versionLine
            font.pixelSize: 14
            color: AppTheme.slate500
        }
        Label {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: "我们致力于为用户提供安全、稳定、高速的网络优化服务，让您的网络体验更加顺畅。通过专业的网络加速技术，我们帮助用户解决网络延迟、卡顿等问题。"
            wrapMode: Text.Wrap
            font.pixelSize: 14
            lineHeight: 1.35
            color: AppTheme.slate600
        }
    }
}
