import QtQuick
import QtQuick.Layouts
import Kestrel

// The shell route's view: the three tab pages (built once, kept alive
// together), the floating invite button over them and the bottom bar.
Item {
    id: screen
    objectName: "mainScreen"

    MainScreenViewModel {
        id: vm
        objectName: "mainScreenViewModel"
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: bar.top

        StackLayout {
            objectName: "tabPages"
            anchors.fill: parent
            currentIndex: vm.currentIndex
            Repeater {
                model: 3
                Loader {
                    required property int index
                    objectName: ["homeTabPage", "subscriptionTabPage", "profileTabPage"][index]
                    Component.onCompleted: setSource(vm.pageSource(index), vm.pageProperties(index))
                }
            }
        }

        InviteButton {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 150
        }
    }

    MainBottomBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        currentIndex: vm.currentIndex
        onTabClicked: index => vm.selectTab(index)
    }
}
