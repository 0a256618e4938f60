import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "/nodes": the automatic choice, the free regions and every region.
Item {
    id: screen
    objectName: "nodeSelectionScreen"

    NodeSelectionViewModel { id: vm }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.gray50
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "选择节点"
        showBack: true
    }

    Flickable {
        objectName: "nodeList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 40
                radius: 10
                color: AppTheme.blue50
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    LineIcon { anchors.verticalCenter: parent.verticalCenter; name: "info"; color: AppTheme.blue500; size: 18 }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "请选择您要连接的节点"
                        font.pixelSize: 13
                        color: AppTheme.blue800
                    }
                }
            }

            AutoMatchCard {
                Layout.fillWidth: true
                selected: vm.autoSelected
                onClicked: vm.pickAuto()
            }

            RegionSection {
                objectName: "freeSection"
                Layout.fillWidth: true
                Layout.bottomMargin: sectionState === NodeSelectionViewModel.Loaded ? 12 : 0
                heading: "免费服务器"
                sectionState: vm.freeState
                regions: vm.freeRegions
                onPicked: row => vm.pickFree(row)
                onRetry: vm.retryFree()
            }

            RegionSection {
                objectName: "fullSection"
                Layout.fillWidth: true
                heading: "国家和地区（根据会员等级自动分配对应线路）"
                sectionState: vm.fullState
                regions: vm.fullRegions
                onPicked: row => vm.pickFull(row)
                onRetry: vm.retryFull()
            }
        }
    }
}
