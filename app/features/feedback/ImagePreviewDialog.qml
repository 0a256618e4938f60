import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kestrel

// One picture over the whole window on black, fitted, to zoom and pan.
DialogBase {
    id: dialog
    objectName: "imagePreviewDialog"
    property string address

    parent: Overlay.overlay
    anchors.centerIn: undefined
    x: 0
    y: 0
    width: parent ? parent.width : 395
    height: parent ? parent.height : 740
    padding: 0
    background: Rectangle { color: "black" }

    NetworkImage {
        id: net
        address: dialog.address
    }

    contentItem: Item {
        Rectangle {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: AppTheme.appBarHeight
            color: "black"
            z: 1
            ToolButton {
                objectName: "previewBack"
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                Accessible.name: "返回"
                onClicked: dialog.answer(0)
                contentItem: Item {
                    FeedbackIcon {
                        anchors.centerIn: parent
                        name: "back"
                        color: "white"
                    }
                }
            }
        }

        Flickable {
            id: flick
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: Math.max(width, picture.width * picture.scale)
            contentHeight: Math.max(height, picture.height * picture.scale)

            PinchArea {
                width: flick.contentWidth
                height: flick.contentHeight
                pinch.target: picture
                pinch.minimumScale: 1
                pinch.maximumScale: 5
                Image {
                    id: picture
                    objectName: "previewImage"
                    width: flick.width
                    height: flick.height
                    anchors.centerIn: parent
                    source: net.localSource
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "图片"
                }
                MouseArea {
                    anchors.fill: parent
                    // The wheel zooms (a desktop has no pinch).
                    onWheel: wheel => {
                        const next = picture.scale * (wheel.angleDelta.y > 0 ? 1.15 : 1 / 1.15)
                        picture.scale = Math.max(1, Math.min(5, next))
                    }
                    onDoubleClicked: picture.scale = picture.scale > 1 ? 1 : 2.5
                }
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: net.loading || picture.status === Image.Loading
            visible: running
            Material.accent: "white"
        }
        FeedbackIcon {
            objectName: "previewBroken"
            anchors.centerIn: parent
            visible: net.failed || picture.status === Image.Error
            name: "broken_image"
            color: "white"
            size: 48
        }
    }
}
