import QtQuick
import Kestrel

// No official bulletins.
Column {
    spacing: 10
    FeedbackIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "bell_off"
        size: 56
        color: AppTheme.gray400
    }
    PlainLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "暂无通知消息"
        font.pixelSize: 16
        color: AppTheme.gray600
    }
    PlainLabel {
        anchors.horizontalCenter: parent.horizontalCenter
        text: "有新的通知时，会在这里显示"
        font.pixelSize: 13
        color: AppTheme.gray400
    }
}
