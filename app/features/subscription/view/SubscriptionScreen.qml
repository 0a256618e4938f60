import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The plans tab: plan columns, payment channels, the purchase notice, and
// the bar with the price and the pay button fixed at the bottom.
Rectangle {
    id: screen
    objectName: "subscriptionScreen"
    color: AppTheme.background

    SubscriptionViewModel {
        id: vm
        objectName: "subscriptionViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "会员套餐"
        trailing: ToolButton {
            objectName: "ordersButton"
            text: "我的订单"
            font.pixelSize: 14
            onClicked: vm.openOrders()
        }
    }

    Flickable {
        id: scroller
        objectName: "subscriptionScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: payBar.top
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        ColumnLayout {
            id: column
            x: 16
            y: 12
            width: scroller.width - 32
            spacing: 14

            SubscriptionPlans {
                Layout.fillWidth: true
                vm: vm
            }
            PaymentMethods {
                Layout.fillWidth: true
            }
            UserNotice {
                Layout.fillWidth: true
            }
        }
    }

    PaymentButton {
        id: payBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        vm: vm
    }
}
