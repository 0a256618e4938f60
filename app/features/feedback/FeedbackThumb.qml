import QtQuick
import QtQuick.Controls
import Kestrel

// One picked screenshot: 72 by 72, a veil and a spinner while it uploads,
// a cross at the top right that removes it (also during the upload).
Item {
    id: thumb
    property url picture
    property bool busy: false
    signal remove()

    width: 72
    height: 72

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: AppTheme.gray200
    }
    Image {
        anchors.fill: parent
        source: thumb.picture
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 144
        asynchronous: true
        Accessible.role: Accessible.Graphic
        Accessible.name: "截图"
    }
    RoundedCorners { color: AppTheme.surface }
    Rectangle {
        objectName: "thumbVeil"
        anchors.fill: parent
        radius: 8
        visible: thumb.busy
        color: AppTheme.black50
        BusyIndicator {
            objectName: "thumbSpinner"
            anchors.centerIn: parent
            width: 28
            height: 28
            running: thumb.busy
        }
    }
    AbstractButton {
        objectName: "removeButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 3
        width: 20
        height: 20
        Accessible.role: Accessible.Button
        Accessible.name: "删除截图"
        onClicked: thumb.remove()
        background: Rectangle {
            radius: 10
            color: AppTheme.black70
        }
        contentItem: Item {
            FeedbackIcon {
                anchors.centerIn: parent
                name: "close"
                size: 12
                color: "white"
            }
        }
    }
}
