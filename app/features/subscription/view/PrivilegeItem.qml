import QtQuick
import QtQuick.Layouts
import Kestrel

// One privilege: its icon on a light square, the title and a description.
RowLayout {
    id: privilege
    property string iconName
    property string titleText
    property string descriptionText
    property color accent

    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        radius: 10
        color: Qt.rgba(privilege.accent.r, privilege.accent.g, privilege.accent.b, 0.12)
        SubscriptionIcon {
            anchors.centerIn: parent
            name: privilege.iconName
            size: 22
            color: privilege.accent
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        PlainLabel {
            Layout.fillWidth: true
            text: privilege.titleText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppTheme.onSurface
        }
        PlainLabel {
            Layout.fillWidth: true
            text: privilege.descriptionText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: AppTheme.slate500
        }
    }
}
