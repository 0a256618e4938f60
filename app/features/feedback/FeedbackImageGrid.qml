import QtQuick
import Kestrel

// The pictures of one feedback entry, four square cells a row, 8 apart.
Grid {
    id: grid
    property var urls: []
    property color ground: AppTheme.surface
    signal preview(string address)

    columns: 4
    spacing: 8
    readonly property real cellSize: Math.floor((width - 3 * spacing) / 4)

    Repeater {
        model: grid.urls
        NetworkImageCell {
            required property int index
            required property string modelData
            objectName: "imageCell" + index
            width: grid.cellSize
            height: grid.cellSize
            address: modelData
            ground: grid.ground
            onClicked: grid.preview(modelData)
        }
    }
}
