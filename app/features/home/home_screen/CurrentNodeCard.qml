import QtQuick
import QtQuick.Controls
import Kestrel

// The selected region (or the automatic choice) with the delay chip; a
// press opens the node page.
ItemDelegate {
    id: card
    objectName: "currentNodeCard"
    padding: 14
    Accessible.name: "当前节点 " + vm.regionName
    onClicked: vm.press()

    CurrentNodeViewModel { id: vm }

    background: Rectangle {
        radius: 16
        color: card.down ? "#F9FAFB" : "white"
        border.color: "#F3F4F6"
    }

    contentItem: Item {
        implicitHeight: 40
        Rectangle {
            id: badge
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 18
            color: vm.autoSelected ? AppTheme.primaryLight : "#F3F4F6"
            clip: true
            LineIcon {
                anchors.centerIn: parent
                visible: vm.autoSelected
                name: "sparkle"
                color: AppTheme.primary
                size: 20
            }
            Text {
                objectName: "nodeFlag"
                anchors.centerIn: parent
                visible: !vm.autoSelected && vm.flag.length > 0
                text: vm.flag
                textFormat: Text.PlainText
                font.family: "Noto Color Emoji"
                font.pixelSize: 22
            }
            LineIcon {
                anchors.centerIn: parent
                visible: !vm.autoSelected && vm.flag.length === 0
                name: "globe"
                color: "#6B7280"
                size: 20
            }
        }
        Column {
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: side.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                text: "当前节点"
                font.pixelSize: 12
                color: "#6B7280"
            }
            PlainLabel {
                objectName: "nodeName"
                width: parent.width
                text: vm.regionName
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: "#111827"
            }
        }
        Column {
            id: side
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            LatencyChip {
                anchors.right: parent.right
                model: vm
            }
            LineIcon {
                anchors.right: parent.right
                name: "chevron_right"
                color: "#9CA3AF"
                size: 18
            }
        }
    }
}
