import QtQuick
import QtQuick.Controls
import Kestrel

// The payment method's picture; a coloured disc when the picture is missing.
Item {
    id: picture
    property alias source: image.source
    property bool alipay

    implicitWidth: 20
    implicitHeight: 20

    Image {
        id: image
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        sourceSize.width: 40
        sourceSize.height: 40
        visible: status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        visible: image.status !== Image.Ready
        radius: width / 2
        color: picture.alipay ? AppTheme.alipayBlue : AppTheme.wechatGreen
        Label {
            anchors.centerIn: parent
            text: picture.alipay ? "支" : "微"
            font.pixelSize: 11
            color: "white"
        }
    }
}
