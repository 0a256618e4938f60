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

        Canvas {
            id: checkMark
            objectName: "snackBarCheck"
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            visible: SnackBarHost.check
            Accessible.ignored: true
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "white"
                ctx.lineWidth = 2.4
                ctx.lineCap = "round"
                ctx.lineJoin = "round"
                ctx.beginPath()
                ctx.moveTo(4, 10.5); ctx.lineTo(8.5, 15); ctx.lineTo(16, 5.5)
                ctx.stroke()
            }
        }

        PlainLabel {
            id: label
            objectName: "snackBarText"
            anchors.fill: parent
            anchors.leftMargin: checkMark.visible ? 42 : 16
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
