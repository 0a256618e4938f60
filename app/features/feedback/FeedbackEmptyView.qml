import QtQuick
import QtQuick.Controls
import Kestrel

// The history's empty and failed states: an icon, a line, and for the
// failure an outlined "重试".
Column {
    id: view
    property alias text: label.text
    property bool retry: false
    signal retried()

    spacing: 14
    FeedbackIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        name: "error"
        size: 56
        color: AppTheme.gray400
    }
    PlainLabel {
        id: label
        objectName: view.objectName + "Text"
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 15
        color: AppTheme.gray500
    }
    Button {
        objectName: view.objectName + "Retry"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: view.retry
        flat: true
        text: "重试"
        icon.source: ""
        onClicked: view.retried()
        background: Rectangle {
            implicitWidth: 104
            implicitHeight: 38
            radius: 19
            color: "transparent"
            border.width: 1
            border.color: AppTheme.primary
        }
        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: 6
                FeedbackIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "refresh"
                    size: 18
                    color: AppTheme.primary
                }
                PlainLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "重试"
                    font.pixelSize: 15
                    color: AppTheme.primary
                }
            }
        }
    }
}
