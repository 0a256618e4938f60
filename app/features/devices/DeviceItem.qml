import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One other device: icon, name, last sign-in and "删除设备".
Rectangle {
    id: row
    property string name
    property string lastSeen
    property string platform
    signal removeClicked()

    implicitHeight: 76
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 12
            color: AppTheme.slate100
            DevicePlatformIcon {
                anchors.centerIn: parent
                platform: row.platform
                color: AppTheme.slate600
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            PlainLabel {
                objectName: "deviceItemName"
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Medium
                color: AppTheme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: row.lastSeen
                elide: Text.ElideRight
                font.pixelSize: 13
                color: AppTheme.slate500
            }
        }
        AbstractButton {
            id: remove
            objectName: "deviceItemRemove"
            text: "删除设备"
            implicitWidth: label.implicitWidth + 20
            implicitHeight: 30
            Accessible.role: Accessible.Button
            Accessible.name: text + " " + row.name
            onClicked: row.removeClicked()
            contentItem: Label {
                id: label
                text: remove.text
                font.pixelSize: 13
                color: AppTheme.red600
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: remove.down ? AppTheme.red100 : "transparent"
                border.color: AppTheme.red300
            }
        }
    }
}
