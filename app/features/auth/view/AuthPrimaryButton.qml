import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kestrel

// The full-width submit button of the account forms; a small white spinner
// replaces its label while `busy`.
Button {
    id: button
    property bool busy: false
    property string label
    implicitHeight: 52
    Accessible.name: busy ? label + "中" : label
    topInset: 0
    bottomInset: 0
    background: Rectangle {
        radius: 12
        color: button.enabled ? (button.down ? AppTheme.blue700 : AppTheme.blue600) : AppTheme.blue300
    }
    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            visible: button.busy
            running: visible
            width: 24
            height: 24
            palette.dark: "white"
            Material.accent: "white"
        }
        Text {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.label
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }
}
