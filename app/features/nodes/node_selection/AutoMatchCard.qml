import QtQuick
import QtQuick.Controls
import Kestrel

// "自动匹配最优线路": marked with a blue border and a check when chosen.
ItemDelegate {
    id: card
    objectName: "autoMatchCard"
    property bool selected: false
    padding: 14
    Accessible.name: "自动匹配最优线路"
    Accessible.checkable: true
    Accessible.checked: selected
    // The button's own state is what reaches the accessibility bus.
    checked: selected

    background: Rectangle {
        radius: 14
        color: card.down ? AppTheme.gray50 : "white"
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? AppTheme.blue600 : AppTheme.gray200
    }
    contentItem: Item {
        implicitHeight: 44
        Rectangle {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 12
            gradient: Gradient {
                GradientStop { position: 0; color: AppTheme.blue500 }
                GradientStop { position: 1; color: AppTheme.blue600 }
            }
            LineIcon { anchors.centerIn: parent; name: "flash_auto"; color: "white"; size: 24 }
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: check.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                text: "自动匹配最优线路"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppTheme.gray900
            }
            Label {
                text: "系统将智能选择最佳节点"
                font.pixelSize: 12
                color: AppTheme.gray500
            }
        }
        Rectangle {
            id: check
            objectName: "autoMatchCheck"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: card.selected
            width: 24
            height: 24
            radius: 12
            color: AppTheme.blue600
            LineIcon { anchors.centerIn: parent; name: "check"; color: "white"; size: 16 }
        }
    }
}
