import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One official bulletin: amber for a membership renewal, blue otherwise.
ItemDelegate {
    id: card
    required property int index
    required property bool renewal
    required property string badge
    required property string accent
    required property string date
    required property string title
    required property string content

    objectName: "bulletinCard" + index
    padding: 16
    Accessible.name: title
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: card.down ? Qt.darker(AppTheme.surface, 1.04) : AppTheme.surface
        border.width: 1
        border.color: Qt.lighter(card.accent, 1.6)
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                width: 32
                height: 32
                radius: 16
                color: Qt.lighter(card.accent, 1.75)
                FeedbackIcon {
                    anchors.centerIn: parent
                    name: card.renewal ? "gift" : "megaphone"
                    size: 18
                    color: card.accent
                }
            }
            Rectangle {
                objectName: "bulletinBadge"
                implicitWidth: badgeText.implicitWidth + 14
                implicitHeight: badgeText.implicitHeight + 6
                radius: 6
                color: card.accent
                PlainLabel {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.badge
                    font.pixelSize: 12
                    color: "white"
                }
            }
            Item { Layout.fillWidth: true }
            FeedbackIcon {
                visible: card.date !== ""
                name: "clock"
                size: 14
                color: AppTheme.gray400
            }
            PlainLabel {
                objectName: "bulletinDate"
                visible: card.date !== ""
                text: card.date
                font.pixelSize: 12
                color: AppTheme.gray400
            }
        }
        PlainLabel {
            objectName: "bulletinTitle"
            Layout.fillWidth: true
            text: card.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        PlainLabel {
            objectName: "bulletinContent"
            Layout.fillWidth: true
            text: card.content
            font.pixelSize: 14
            color: AppTheme.gray600
            wrapMode: Text.Wrap
        }
    }
}
