import QtQuick
import QtQuick.Controls
import Kestrel

// A server bulletin's page in the banner (blue): megaphone, title, content
// and an arrow; a press opens the bulletin.
ItemDelegate {
    id: page
    objectName: "bulletinPage"
    property string title
    property string subtitle
    padding: 0
    Accessible.name: title
    background: Rectangle { color: page.down ? AppTheme.blue50 : "transparent"; radius: 8 }
    contentItem: Item {
        Rectangle {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 8
            color: AppTheme.blue100
            LineIcon { anchors.centerIn: parent; name: "megaphone"; color: AppTheme.blue600; size: 18 }
        }
        Column {
            anchors.left: icon.right
            anchors.leftMargin: 10
            anchors.right: arrow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            PlainLabel {
                objectName: "bulletinTitle"
                width: parent.width
                text: page.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: AppTheme.blue900
            }
            PlainLabel {
                width: parent.width
                visible: text.length > 0
                text: page.subtitle
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: AppTheme.blue500
            }
        }
        LineIcon {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_forward"
            color: AppTheme.blue400
            size: 14
        }
    }
}
