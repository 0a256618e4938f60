import QtQuick
import QtQuick.Controls
import Kestrel

// The full-width red "退出所有设备".
AbstractButton {
    id: button
    objectName: "logoutAllButton"
    text: "退出所有设备"
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Label {
        text: button.text
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: button.down ? AppTheme.red700 : AppTheme.red600
    }
}
