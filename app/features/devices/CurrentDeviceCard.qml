import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// This device: platform icon, name, last sign-in and the "当前设备" badge.
Rectangle {
    id: card
    property string name
    property string lastSeen
    property string platform

    objectName: "currentDeviceCard"
    implicitHeight: 80
    radius: AppTheme.cardRadius
    color: AppTheme.surface
    border.color: AppTheme.blue200
    border.width: 1.5

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 12
            color: AppTheme.blue100
            DevicePlatformIcon {
                anchors.centerIn: parent
                platform: card.platform
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            PlainLabel {
                objectName: "currentDeviceName"
                Layout.fillWidth: true
                text: card.name
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppTheme.onSurface
            }
            Label {
                objectName: "currentDeviceLastSeen"
                text: card.lastSeen
                font.pixelSize: 13
                color: AppTheme.slate500
            }
        }
        Rectangle {
            implicitWidth: badge.implicitWidth + 16
            implicitHeight: badge.implicitHeight + 8
            radius: height / 2
            color: AppTheme.green100
            Label {
                id: badge
                anchors.centerIn: parent
                text: "当前设备"
                font.pixelSize: 12
                color: AppTheme.green700
            }
        }
    }
}
