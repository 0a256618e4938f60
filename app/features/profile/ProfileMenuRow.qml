import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One row of a menu card: tinted icon, title, optional red dot and chevron,
// and a thin line below that starts after the icon (none after the last).
AbstractButton {
    id: row
    property string glyph
    property color iconColor: AppTheme.primary
    property color iconBackground: AppTheme.blue100
    property bool showBadge: false
    property bool showArrow: true
    property color textColor: AppTheme.gray900
    property bool lastInCard: true

    implicitHeight: 54
    Accessible.role: Accessible.Button
    Accessible.name: showBadge ? text + "，有未读消息" : text

    background: Rectangle {
        color: row.pressed ? AppTheme.gray100 : "transparent"
        Rectangle {
            visible: !row.lastInCard
            anchors.left: parent.left
            anchors.leftMargin: 60
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: AppTheme.slate100
        }
    }
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.leftMargin: 12
            implicitWidth: 34
            implicitHeight: 34
            radius: 10
            color: row.iconBackground
            ProfileIcon {
                anchors.centerIn: parent
                name: row.glyph
                size: 20
                color: row.iconColor
            }
        }
        Label {
            text: row.text
            font.pixelSize: 15
            color: row.textColor
        }
        Rectangle {
            objectName: row.objectName + "Dot"
            visible: row.showBadge
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: AppTheme.red500
        }
        Item { Layout.fillWidth: true }
        ProfileIcon {
            Layout.rightMargin: 12
            visible: row.showArrow
            name: "chevron"
            size: 16
            color: AppTheme.gray400
        }
    }
}
