import QtQuick
import QtQuick.Controls
import Kestrel

// A web page with a title bar. The web engine is loaded only here, and
// only for an address the view model accepts.
Rectangle {
    id: page
    objectName: "webViewScreen"
    property string title
    property string url
    color: "white"

    WebViewViewModel {
        id: vm
        objectName: "webViewViewModel"
        url: page.url
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: page.title
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom

        Loader {
            objectName: "webPageLoader"
            anchors.fill: parent
            active: vm.valid
            Component.onCompleted: setSource("qrc:/qt/qml/Kestrel/WebPageView.qml", { viewModel: vm })
        }

        BusyIndicator {
            objectName: "webViewSpinner"
            anchors.centerIn: parent
            running: vm.loading
            visible: running
        }

        PlainLabel {
            objectName: "webViewError"
            anchors.centerIn: parent
            visible: !vm.valid
            text: vm.errorText
            color: AppTheme.error
            font.pixelSize: 16
        }
    }
}
