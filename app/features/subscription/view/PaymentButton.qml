import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The bottom bar: the chosen plan's price and name, and the pay button.
Rectangle {
    id: payBar
    objectName: "paymentBar"
    property SubscriptionViewModel vm
    implicitHeight: 72
    color: AppTheme.surface

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: AppTheme.slate200
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            visible: payBar.vm.hasShownPlan
            RowLayout {
                spacing: 6
                Label {
                    objectName: "barPrice"
                    text: payBar.vm.barPrice
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    color: AppTheme.primary
                }
                Rectangle {
                    Layout.preferredWidth: offer.implicitWidth + 10
                    Layout.preferredHeight: 18
                    radius: 4
                    color: AppTheme.red100
                    Label {
                        id: offer
                        anchors.centerIn: parent
                        text: "限时优惠"
                        font.pixelSize: 10
                        color: AppTheme.red600
                    }
                }
            }
            PlainLabel {
                objectName: "barName"
                Layout.fillWidth: true
                text: payBar.vm.barName
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: AppTheme.slate500
            }
        }

        Label {
            objectName: "barNoPlan"
            Layout.fillWidth: true
            visible: !payBar.vm.hasShownPlan
            text: "请选择套餐"
            font.pixelSize: 15
            color: AppTheme.slate400
        }

        AbstractButton {
            id: payButton
            objectName: "payButton"
            enabled: payBar.vm.hasShownPlan
            text: enabled ? "立即支付" : "去支付"
            implicitHeight: 44
            implicitWidth: payContent.implicitWidth + 40
            Accessible.role: Accessible.Button
            Accessible.name: text
            // The price is what a listener needs before paying; it sits in the
            // description so the button keeps its plain name.
            Accessible.description: enabled ? payBar.vm.barPrice + " " + payBar.vm.barName : ""
            onClicked: payBar.vm.pay()
            background: Rectangle {
                radius: 22
                color: !payButton.enabled ? AppTheme.slate300 : payButton.down ? Qt.darker(AppTheme.primary, 1.1) : AppTheme.primary
            }
            contentItem: Item {
                Row {
                    id: payContent
                    anchors.centerIn: parent
                    spacing: 6
                    SubscriptionIcon {
                        visible: payButton.enabled
                        anchors.verticalCenter: parent.verticalCenter
                        name: "payment"
                        size: 18
                        color: "white"
                    }
                    Label {
                        objectName: "payButtonText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: payButton.text
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
            }
        }
    }
}
