import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "设备管理": the device-limit text, this device, the other devices and
// "退出所有设备".
Rectangle {
    objectName: "deviceManagementScreen"
    color: AppTheme.background

    DeviceManagementViewModel {
        id: vm
        objectName: "deviceManagementViewModel"
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "设备管理"
    }

    Flickable {
        id: flick
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 12

            DeviceLimitInfoCard {
                Layout.fillWidth: true
                loading: vm.ruleLoading
                errorText: vm.ruleError
                text: vm.ruleText
            }

            Label {
                Layout.topMargin: 8
                text: "当前设备"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: AppTheme.slate600
            }

            Rectangle {
                objectName: "currentDeviceWaiting"
                Layout.fillWidth: true
                visible: vm.loading
                implicitHeight: 80
                radius: AppTheme.cardRadius
                color: AppTheme.surface
                BusyIndicator {
                    anchors.centerIn: parent
                    running: parent.visible
                }
            }

            Rectangle {
                objectName: "deviceListFailure"
                Layout.fillWidth: true
                visible: !vm.loading && vm.errorText !== ""
                implicitHeight: failure.implicitHeight + 32
                radius: AppTheme.cardRadius
                color: AppTheme.surface
                ColumnLayout {
                    id: failure
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    PlainLabel {
                        objectName: "deviceListError"
                        Layout.fillWidth: true
                        text: vm.errorText
                        color: AppTheme.red600
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                    }
                    AppButton {
                        objectName: "deviceListRetry"
                        Layout.alignment: Qt.AlignHCenter
                        text: "重试"
                        onClicked: vm.retry()
                    }
                }
            }

            CurrentDeviceCard {
                Layout.fillWidth: true
                visible: !vm.loading && vm.errorText === ""
                name: vm.currentName
                lastSeen: vm.currentLastSeen
                platform: vm.currentPlatform
            }

            OtherDeviceList {
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: !vm.loading && count > 0
                model: vm.others
                count: vm.otherCount
                onRemoveClicked: row => vm.removeDevice(row)
            }

            LogoutAllButton {
                Layout.fillWidth: true
                Layout.topMargin: 12
                visible: !vm.loading && vm.showLogoutAll
                onClicked: vm.logoutAll()
            }
        }
    }
}
