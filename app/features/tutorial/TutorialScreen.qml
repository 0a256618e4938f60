import QtQuick
import QtQuick.Controls
import Kestrel

// "/tutorial": the usage guide from the app configuration's address.
Item {
    id: page
    objectName: "tutorialScreen"

    TutorialViewModel { id: vm; objectName: "tutorialViewModel" }

    Rectangle { anchors.fill: parent; color: "white" }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "使用教程"
        showBack: true
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The web engine loads only when there is a page to show.
        Loader {
            anchors.fill: parent
            active: vm.showPage
            source: "qrc:/qt/qml/Kestrel/TutorialWebView.qml"
            onLoaded: item.viewModel = vm
        }

        BusyIndicator {
            objectName: "tutorialSpinner"
            anchors.centerIn: parent
            visible: vm.isLoading && vm.errorMessage.length === 0
            running: visible
        }

        TextEdit {
            objectName: "tutorialError"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: vm.errorMessage.length > 0
            text: vm.errorMessage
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
