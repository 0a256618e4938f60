import QtQuick
import QtQuick.Controls
import Kestrel

// "/customer-service": the operator's support page with the user's id.
Rectangle {
    id: page
    objectName: "customerServiceScreen"
    color: "white"

    CustomerServiceViewModel { id: vm; objectName: "customerServiceViewModel" }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "在线客服"
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The web engine loads only when there is a page to show.
        Loader {
            objectName: "customerServicePageLoader"
            anchors.fill: parent
            active: vm.showPage
            source: "qrc:/qt/qml/Kestrel/CustomerServiceWebView.qml"
            onLoaded: item.viewModel = vm
        }

        BusyIndicator {
            objectName: "customerServiceSpinner"
            anchors.centerIn: parent
            visible: vm.isLoading && vm.errorText.length === 0
            running: visible
        }

        PlainLabel {
            objectName: "customerServiceError"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: vm.errorText.length > 0
            text: vm.errorText
            color: AppTheme.red600
            font.pixelSize: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
