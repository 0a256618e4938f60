import QtQuick
import QtQuick.Controls
import Kestrel

// The delay of the active outbound while connected; a press tests again.
AbstractButton {
    id: chip
    objectName: "latencyChip"
    property var model  // CurrentNodeViewModel

    visible: model.chipShown
    enabled: !model.chipTesting
    implicitWidth: visible ? row.implicitWidth + 16 : 0
    implicitHeight: visible ? 24 : 0
    Accessible.role: Accessible.Button
    Accessible.name: model.chipText
    onClicked: model.pressChip()

    background: Rectangle {
        radius: 12
        visible: chip.model.chipHasDelay
        color: chip.model.chipBackground
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            visible: chip.model.chipHasDelay
            BusyIndicator {
                visible: chip.model.chipTesting
                running: visible && chip.Window.window && chip.Window.window.visible
                width: 12
                height: 12
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                objectName: "latencyText"
                anchors.verticalCenter: parent.verticalCenter
                text: chip.model.chipText
                color: chip.model.chipTextColor
                font.pixelSize: 12
                font.weight: chip.model.chipBold ? Font.Bold : Font.Normal
            }
        }
    }
}
