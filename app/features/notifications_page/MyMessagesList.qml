import QtQuick
import QtQuick.Controls
import Kestrel

// The "我的消息" tab: the user's feedback, newest first, without replies.
Item {
    id: messages

    FeedbackHistoryViewModel {
        id: feedback
        objectName: "myMessagesViewModel"
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: feedback.loading
        visible: running
    }

    Column {
        objectName: "myMessagesError"
        anchors.centerIn: parent
        visible: feedback.failed
        spacing: 10
        FeedbackIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            size: 48
            color: AppTheme.error
        }
        PlainLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "加载失败，请稍后重试"
            font.pixelSize: 15
            color: AppTheme.gray600
        }
    }

    Column {
        objectName: "myMessagesEmpty"
        anchors.centerIn: parent
        visible: feedback.empty
        spacing: 10
        FeedbackIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            size: 48
            color: AppTheme.gray400
        }
        PlainLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "暂无消息"
            font.pixelSize: 15
            color: AppTheme.gray600
        }
    }

    ListView {
        id: list
        objectName: "myMessagesList"
        anchors.fill: parent
        visible: !feedback.loading && !feedback.failed && !feedback.empty
        clip: true
        spacing: 12
        topMargin: 12
        bottomMargin: 12
        model: feedback.items
        delegate: FeedbackHistoryTile {
            x: 16
            width: list.width - 32
            showReply: false
            onPreview: address => feedback.openPreview(address)
        }
    }
}
