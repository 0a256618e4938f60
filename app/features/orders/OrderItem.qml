import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One order: title and purchase time with the status chip, then amount,
// order number with "复制" and the payment method.
Rectangle {
    id: card
    property string title
    property string orderId
    property string timeText
    property string statusText
    property color statusColor
    property color statusBackground
    property string amountText
    property string methodText
    property string methodImage
    signal copyClicked()

    implicitHeight: column.implicitHeight + 32
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                PlainLabel {
                    objectName: "orderTitle"
                    Layout.fillWidth: true
                    text: card.title
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    color: AppTheme.onSurface
                }
                Label {
                    objectName: "orderTime"
                    text: card.timeText
                    font.pixelSize: 13
                    color: AppTheme.slate500
                }
            }
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: status.implicitWidth + 16
                implicitHeight: status.implicitHeight + 8
                radius: height / 2
                color: card.statusBackground
                Label {
                    id: status
                    objectName: "orderStatus"
                    anchors.centerIn: parent
                    text: card.statusText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: card.statusColor
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.slate200
        }

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "订单金额"
                font.pixelSize: 14
                color: AppTheme.slate500
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "orderAmount"
                text: card.amountText
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppTheme.red600
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: "订单号"
                font.pixelSize: 14
                color: AppTheme.slate500
            }
            PlainLabel {
                objectName: "orderId"
                Layout.fillWidth: true
                text: card.orderId
                maximumLineCount: 2
                wrapMode: Text.WrapAnywhere
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignRight
                font.pixelSize: 14
                color: AppTheme.onSurface
            }
            AbstractButton {
                id: copy
                objectName: "orderCopy"
                text: "复制"
                implicitWidth: copyLabel.implicitWidth + 16
                implicitHeight: 24
                Accessible.role: Accessible.Button
                Accessible.name: "复制订单号"
                onClicked: card.copyClicked()
                contentItem: Label {
                    id: copyLabel
                    text: copy.text
                    font.pixelSize: 12
                    color: AppTheme.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: height / 2
                    color: copy.down ? AppTheme.blue200 : AppTheme.blue50
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: "支付方式"
                font.pixelSize: 14
                color: AppTheme.slate500
            }
            Item { Layout.fillWidth: true }
            PayMethodPicture {
                source: card.methodImage
                alipay: card.methodText === "支付宝"
            }
            Label {
                objectName: "orderMethod"
                text: card.methodText
                font.pixelSize: 14
                color: AppTheme.onSurface
            }
        }
    }
}
