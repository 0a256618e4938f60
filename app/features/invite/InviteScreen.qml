import QtQuick
import QtQuick.Controls
import Kestrel

// "/invite": the operator's invite page with its script bridge.
Rectangle {
    id: page
    objectName: "inviteScreen"
    color: "white"

    InviteViewModel { id: vm; objectName: "inviteViewModel" }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "邀请好友"
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The web engine loads only when there is a page to show.
        Loader {
            objectName: "invitePageLoader"
            anchors.fill: parent
            active: vm.showPage
            source: "qrc:/qt/qml/Kestrel/InviteWebView.qml"
            onLoaded: item.viewModel = vm
        }

        BusyIndicator {
            objectName: "inviteSpinner"
            anchors.centerIn: parent
            visible: vm.isLoading && vm.errorText.length === 0
            running: visible
        }

        TextEdit {
            objectName: "inviteError"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: vm.errorText.length > 0
            text: vm.errorText
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            color: AppTheme.red600
            font.pixelSize: 16
        }
    }
}
