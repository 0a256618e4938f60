import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The privileges of one group: a coloured head and the configured list.
DialogBase {
    id: dialog
    objectName: "vipInfoDialog"
    property bool isSvip: false
    readonly property color accent: isSvip ? AppTheme.amber600 : AppTheme.blue600

    padding: 0

    VipInfoViewModel {
        id: vm
        isSvip: dialog.isSvip
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 104
            radius: AppTheme.cardRadius
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: dialog.isSvip ? AppTheme.amber400 : AppTheme.blue400 }
                GradientStop { position: 1; color: dialog.isSvip ? AppTheme.orange500 : AppTheme.blue600 }
            }
            // Square lower corners under the rounded upper ones.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                gradient: parent.gradient
            }
            Column {
                anchors.centerIn: parent
                spacing: 6
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: Qt.rgba(1, 1, 1, 0.22)
                    SubscriptionIcon {
                        anchors.centerIn: parent
                        name: dialog.isSvip ? "workspace_premium" : "card_membership"
                        size: 28
                        color: "white"
                    }
                }
                Label {
                    objectName: "vipInfoTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: dialog.isSvip ? "SVIP 尊享会员" : "VIP 高级会员"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: "white"
                }
            }
        }

        Label {
            Layout.leftMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 4
            text: "会员特权"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }

        Repeater {
            model: vm.privileges
            PrivilegeItem {
                required property string icon
                required property string title
                required property string description
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 8
                iconName: icon
                titleText: title
                descriptionText: description
                accent: dialog.accent
            }
        }

        Item {
            Layout.preferredHeight: 20
        }
    }
}
