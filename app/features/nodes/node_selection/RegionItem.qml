import QtQuick
import QtQuick.Controls
import Kestrel

// One region: flag, name, badge, and a border with a check when selected.
ItemDelegate {
    id: row
    objectName: "regionRow"
    required property string uid
    required property string name
    required property string flag
    required property string badge
    required property bool free
    required property bool selected
    required property color rowColor
    required property color accentColor
    required property color nameColor

    padding: 12
    Accessible.name: name + (badge.length > 0 ? " " + badge : "")
    Accessible.checkable: true
    Accessible.checked: selected
    // The button's own state is what reaches the accessibility bus.
    checked: selected

    background: Rectangle {
        radius: 14
        color: row.rowColor
        border.width: row.selected ? 2 : 1
        border.color: row.selected ? row.accentColor : (row.free ? AppTheme.gray200 : Qt.darker(row.rowColor, 1.06))
    }
    contentItem: Item {
        implicitHeight: 40
        Rectangle {
            id: flagFrame
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 10
            color: "white"
            border.color: AppTheme.gray200
            Text {
                anchors.centerIn: parent
                visible: row.flag.length > 0
                text: row.flag
                textFormat: Text.PlainText
                font.family: "Noto Color Emoji"
                font.pixelSize: 24
            }
            LineIcon {
                anchors.centerIn: parent
                visible: row.flag.length === 0
                name: "globe"
                color: AppTheme.gray500
                size: 22
            }
        }
        PlainLabel {
            objectName: "regionName"
            anchors.left: flagFrame.right
            anchors.leftMargin: 12
            anchors.right: badgeBox.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: row.nameColor
        }
        Rectangle {
            id: badgeBox
            anchors.right: check.visible ? check.left : parent.right
            anchors.rightMargin: check.visible ? 8 : 0
            anchors.verticalCenter: parent.verticalCenter
            visible: row.badge.length > 0
            width: visible ? badgeText.implicitWidth + 14 : 0
            height: 22
            radius: 11
            color: row.free ? AppTheme.gray100 : row.accentColor
            PlainLabel {
                id: badgeText
                objectName: "regionBadge"
                anchors.centerIn: parent
                text: row.badge
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: row.free ? AppTheme.gray500 : "white"
            }
        }
        Rectangle {
            id: check
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.selected
            width: visible ? 24 : 0
            height: 24
            radius: 12
            color: row.accentColor
            LineIcon { anchors.centerIn: parent; name: "check"; color: "white"; size: 16 }
        }
    }
}
