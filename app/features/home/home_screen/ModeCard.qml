import QtQuick
import QtQuick.Controls
import Kestrel

// One connection mode; a change of selection fades over 200 ms.
AbstractButton {
    id: card
    property string title
    property string subtitle
    property string iconName
    property bool selected: false
    property bool selectable: false

    enabled: selectable
    implicitHeight: 64
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: selected
    // The button's own state is what reaches the accessibility bus.
    checked: selected

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: AppTheme.gray100
            border.color: AppTheme.gray200
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            opacity: card.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.blue500 }
                GradientStop { position: 1; color: AppTheme.blue600 }
            }
        }
    }

    contentItem: Item {
        LineIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: card.iconName
            color: card.selected ? "white" : AppTheme.blue500
            size: 22
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                width: parent.width
                text: card.title
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: card.selected ? "white" : AppTheme.gray800
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Label {
                width: parent.width
                text: card.subtitle
                elide: Text.ElideRight
                font.pixelSize: 11
                color: card.selected ? Qt.rgba(1, 1, 1, 0.85) : AppTheme.gray500
                Behavior on color { ColorAnimation { duration: 200 } }
            }
        }
    }
}
