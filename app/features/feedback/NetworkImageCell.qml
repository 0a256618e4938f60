import QtQuick
import QtQuick.Controls
import Kestrel

// A square picture of the server: a spinner on light grey while it loads,
// a broken-image icon when it cannot be shown; a press opens it large.
AbstractButton {
    id: cell
    property string address
    property color ground: AppTheme.surface

    Accessible.role: Accessible.Button
    Accessible.name: "查看图片"

    NetworkImage {
        id: net
        address: cell.address
    }

    background: Rectangle {
        radius: 8
        color: AppTheme.gray100
    }
    contentItem: Item {
        Image {
            id: picture
            anchors.fill: parent
            source: net.localSource
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 240
            asynchronous: true
            visible: status === Image.Ready
        }
        RoundedCorners {
            visible: picture.visible
            color: cell.ground
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 24
            height: 24
            running: net.loading || picture.status === Image.Loading
            visible: running
        }
        FeedbackIcon {
            objectName: "brokenImage"
            anchors.centerIn: parent
            visible: net.failed || picture.status === Image.Error
            name: "broken_image"
            color: AppTheme.gray400
        }
    }
}
