import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "我的订单": the user's orders, the empty view, or the failure with "重试".
Rectangle {
    objectName: "ordersScreen"
    color: AppTheme.background

    OrdersViewModel {
        id: vm
        objectName: "ordersViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "我的订单"
        trailing: ToolButton {
            objectName: "ordersComplain"
            text: "投诉"
            font.pixelSize: 15
            onClicked: vm.complain()
        }
    }

    ListView {
        id: list
        objectName: "orderList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        visible: !vm.loading && vm.errorText === "" && !vm.empty
        clip: true
        spacing: 12
        topMargin: 16
        bottomMargin: 16
        model: vm.orders
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: OrderItem {
            required property int index
            required title
            required orderId
            required timeText
            required statusText
            required statusColor
            required statusBackground
            required amountText
            required methodText
            required methodImage
            objectName: "orderItem" + index
            x: 16
            width: list.width - 32
            onCopyClicked: vm.copyOrderId(index)
        }
    }

    BusyIndicator {
        objectName: "ordersSpinner"
        anchors.centerIn: parent
        running: vm.loading
        visible: running
    }

    ColumnLayout {
        objectName: "ordersFailure"
        anchors.centerIn: parent
        width: parent.width - 64
        visible: !vm.loading && vm.errorText !== ""
        spacing: 16
        PlainLabel {
            objectName: "ordersError"
            Layout.fillWidth: true
            text: vm.errorText
            color: AppTheme.red600
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton {
            objectName: "ordersRetry"
            Layout.alignment: Qt.AlignHCenter
            text: "重试"
            onClicked: vm.retry()
        }
    }

    EmptyOrders {
        anchors.centerIn: parent
        width: parent.width - 48
        visible: vm.empty
        onBuyClicked: vm.buyMembership()
        onComplainClicked: vm.complain()
    }
}
