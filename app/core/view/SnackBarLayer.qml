import QtQuick
import Kestrel

// The one snack bar, at the bottom of the root view.
Item {
    id: layer
    objectName: "snackBarLayer"
    height: bar.height + 24

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: parent.width - 24
        height: Math.max(48, label.implicitHeight + 28)
        radius: 8
        color: SnackBarHost.color
        opacity: SnackBarHost.showing ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        PlainLabel {
            id: label
            objectName: "snackBarText"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 14
            text: SnackBarHost.text
        }
        MouseArea {
            anchors.fill: parent
            onClicked: SnackBarHost.dismiss()
        }
    }
}
