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
        color: card.down ? AppTheme.gray50 : "white"
        border.color: AppTheme.gray100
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
            color: vm.autoSelected ? AppTheme.primaryLight : AppTheme.gray100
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
                color: AppTheme.gray500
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
                color: AppTheme.gray500
            }
            PlainLabel {
                objectName: "nodeName"
                width: parent.width
                text: vm.regionName
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppTheme.gray900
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
                color: AppTheme.gray400
                size: 18
            }
        }
    }
}
