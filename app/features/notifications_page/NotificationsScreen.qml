import QtQuick
import QtQuick.Controls
import Kestrel

Rectangle {
    id: screen
    objectName: "notificationsScreen"
    color: AppTheme.background

    NotificationsViewModel {
        id: vm
        objectName: "notificationsViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "消息通知"
    }

    NotificationTabs {
        id: tabs
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        current: vm.tab
        onPicked: index => vm.selectTab(index)
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom

        OfficialBulletinList {
            anchors.fill: parent
            visible: vm.tab === 0
            viewModel: vm
        }

        // The feedback list is asked for only once its tab is shown.
        Loader {
            objectName: "myMessagesLoader"
            anchors.fill: parent
            active: vm.tab === 1
            visible: active
            sourceComponent: MyMessagesList {}
        }
    }
}
