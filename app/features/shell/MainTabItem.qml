import QtQuick
import QtQuick.Controls
import Kestrel

// One bottom-bar item: a 20-unit icon over its label, in the primary colour
// on a light primary background when selected, grey otherwise; the change
// animates over 200 ms. A missing icon asset falls back to a home symbol.
AbstractButton {
    id: item
    property string label
    property string iconName
    property bool selected: false

    property color tint: selected ? AppTheme.primary : AppTheme.unselected
    Behavior on tint { ColorAnimation { duration: 200 } }

    text: label
    checkable: false
    checked: selected
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    implicitWidth: 76
    implicitHeight: 52
    padding: 6

    background: Rectangle {
        radius: 12
        color: item.selected ? AppTheme.primaryLight : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    contentItem: Column {
        spacing: 3
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 20
            height: 20
            Image {
                id: icon
                objectName: item.objectName + "Icon"
                anchors.fill: parent
                sourceSize: Qt.size(40, 40)
                source: "qrc:/assets/images/" + item.iconName + (item.selected ? "_selected" : "_unselected") + ".png"
            }
            HomeSymbol {
                objectName: item.objectName + "Fallback"
                anchors.fill: parent
                visible: icon.status === Image.Error
                filled: item.selected
                color: item.tint
            }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.label
            font.pixelSize: 12
            font.weight: item.selected ? 600 : 400
            color: item.tint
        }
    }
}
