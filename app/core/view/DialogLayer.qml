import QtQuick
import Kestrel

// Draws every dialog the host has open, oldest at the bottom.
Item {
    id: layer
    objectName: "dialogLayer"
    Repeater {
        model: DialogHost
        delegate: Loader {
            required property int dialogId
            required property url dialogSource
            required property var dialogProperties
            Component.onCompleted: setSource(dialogSource, dialogProperties)
        }
    }
}
