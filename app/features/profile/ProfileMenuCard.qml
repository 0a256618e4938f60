import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// A white card of menu rows, with an optional section title above it.
ColumnLayout {
    id: card
    property string title
    default property alias rows: rowColumn.data
    spacing: 8

    Label {
        visible: card.title !== ""
        Layout.leftMargin: 4
        text: card.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: AppTheme.gray500
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: rowColumn.implicitHeight
        radius: AppTheme.cardRadius
        color: "white"
        clip: true
        ColumnLayout {
            id: rowColumn
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }
}
