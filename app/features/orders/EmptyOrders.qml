import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// No orders yet: a receipt in a grey circle, the explanation, "去购买会员"
// and "投诉".
ColumnLayout {
    id: empty
    objectName: "emptyOrders"
    signal buyClicked()
    signal complainClicked()

    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 96
        implicitHeight: 96
        radius: 48
        color: AppTheme.slate100
        Canvas {
            // a receipt with a torn lower edge and three lines
            anchors.centerIn: parent
            width: 44
            height: 44
            Accessible.ignored: true
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.scale(width / 24, height / 24)
                ctx.strokeStyle = AppTheme.slate400
                ctx.lineWidth = 1.6
                ctx.lineJoin = "round"
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.moveTo(5, 2.5); ctx.lineTo(19, 2.5); ctx.lineTo(19, 21.5)
                ctx.lineTo(16.7, 20); ctx.lineTo(14.3, 21.5); ctx.lineTo(12, 20)
                ctx.lineTo(9.7, 21.5); ctx.lineTo(7.3, 20); ctx.lineTo(5, 21.5)
                ctx.closePath(); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(8.5, 7.5); ctx.lineTo(15.5, 7.5); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(8.5, 11.5); ctx.lineTo(15.5, 11.5); ctx.stroke()
                ctx.beginPath(); ctx.moveTo(8.5, 15.5); ctx.lineTo(12.5, 15.5); ctx.stroke()
            }
        }
    }
    Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        text: "暂无订单记录"
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: AppTheme.onSurface
    }
    Label {
        Layout.fillWidth: true
        text: "购买会员后，订单记录会显示在这里"
        font.pixelSize: 14
        color: AppTheme.slate500
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    AppButton {
        objectName: "ordersBuy"
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: "去购买会员"
        onClicked: empty.buyClicked()
    }
    Button {
        objectName: "ordersEmptyComplain"
        Layout.alignment: Qt.AlignHCenter
        flat: true
        text: "投诉"
        onClicked: empty.complainClicked()
    }
}
