import QtQuick
import QtQuick.Layouts
import Kestrel

// One entry of the history: type and status, the text, the pictures,
// the operator's reply and when it was sent.
Rectangle {
    id: tile
    required property int index
    required property string type
    required property string content
    required property string statusText
    required property string statusColor
    required property string statusBackground
    required property var urls
    required property string reply
    required property string createdAt
    property bool showReply: true
    signal preview(string address)

    objectName: "feedbackTile" + index
    implicitHeight: column.implicitHeight + 32
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: tile.width - 32
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            PlainLabel {
                objectName: "tileType"
                Layout.fillWidth: true
                text: tile.type
                font.pixelSize: 15
                font.weight: Font.Bold
                color: AppTheme.onSurface
                elide: Text.ElideRight
            }
            FeedbackStatusChip {
                objectName: "tileStatus"
                text: tile.statusText
                textColor: tile.statusColor
                color: tile.statusBackground
            }
        }
        PlainLabel {
            objectName: "tileContent"
            Layout.fillWidth: true
            text: tile.content
            font.pixelSize: 14
            color: AppTheme.gray700
            wrapMode: Text.Wrap
        }
        FeedbackImageGrid {
            objectName: "tileImages"
            Layout.fillWidth: true
            visible: tile.urls.length > 0
            urls: tile.urls
            onPreview: address => tile.preview(address)
        }
        Rectangle {
            objectName: "tileReply"
            Layout.fillWidth: true
            visible: tile.showReply && tile.reply.length > 0
            implicitHeight: replyText.implicitHeight + 20
            radius: 8
            color: AppTheme.gray100
            PlainLabel {
                id: replyText
                x: 10
                y: 10
                width: parent.width - 20
                text: tile.reply
                font.pixelSize: 13
                color: AppTheme.gray700
                wrapMode: Text.Wrap
            }
        }
        PlainLabel {
            objectName: "tileTime"
            text: tile.createdAt
            font.pixelSize: 12
            color: AppTheme.gray400
        }
    }
}
