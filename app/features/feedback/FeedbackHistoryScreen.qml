import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

Rectangle {
    id: screen
    objectName: "feedbackHistoryScreen"
    color: AppTheme.background

    FeedbackHistoryViewModel {
        id: vm
        objectName: "feedbackHistoryViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "历史反馈"
    }

    BusyIndicator {
        objectName: "historySpinner"
        anchors.centerIn: parent
        running: vm.loading
        visible: running
    }

    FeedbackEmptyView {
        objectName: "historyError"
        anchors.centerIn: parent
        visible: vm.failed
        text: "加载失败，请稍后重试"
        retry: true
        onRetried: vm.refresh()
    }

    FeedbackEmptyView {
        objectName: "historyEmpty"
        anchors.centerIn: parent
        visible: vm.empty
        text: "暂无反馈记录"
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: footer.top
        visible: !vm.loading && !vm.failed && !vm.empty
        clip: true
        spacing: 12
        topMargin: 12
        bottomMargin: 12
        // Pulling works on a short list too.
        boundsBehavior: Flickable.DragOverBounds
        model: vm.items
        delegate: FeedbackHistoryTile {
            x: 16
            width: list.width - 32
            onPreview: address => vm.openPreview(address)
        }
        onDragEnded: if (contentY < -originY - topMargin - 64) vm.refresh()

        header: Item {
            width: list.width
            height: vm.refreshing ? 40 : 0
            BusyIndicator {
                anchors.centerIn: parent
                width: 28
                height: 28
                running: vm.refreshing
                visible: running
            }
        }
    }

    Rectangle {
        id: footer
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: list.visible ? 76 : 0
        visible: list.visible
        color: AppTheme.surface
        AppButton {
            objectName: "writeFeedbackButton"
            anchors.fill: parent
            anchors.margins: 14
            text: "我要反馈"
            onClicked: vm.close()
        }
    }
}
