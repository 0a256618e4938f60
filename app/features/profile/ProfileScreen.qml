import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The "我的" tab: header row, membership card, upgrade button and menu.
Item {
    id: screen
    objectName: "profileScreen"

    ProfileViewModel {
        id: vm
        objectName: "profileViewModel"
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Flickable {
        id: flick
        objectName: "profileScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 120
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 12
            width: flick.width - 32
            spacing: 16

            // Header row.
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                Label {
                    Layout.fillWidth: true
                    text: "个人中心"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    color: AppTheme.gray900
                }
                Button {
                    objectName: "bindAccountLink"
                    visible: vm.showBindLink
                    flat: true
                    text: "绑定账号"
                    contentItem: Label {
                        text: "绑定账号"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppTheme.primary
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: vm.openBindAccount()
                }
                TopRefreshButton {
                    objectName: "topRefreshButton"
                    busy: vm.refreshing
                    onActivated: vm.refresh()
                }
            }

            // The membership card, once the user is loaded.
            Item {
                objectName: "userLoading"
                Layout.fillWidth: true
                Layout.preferredHeight: 160
                visible: vm.userLoading
                BusyIndicator {
                    anchors.centerIn: parent
                    running: parent.visible
                }
            }
            PlainLabel {
                objectName: "userError"
                Layout.fillWidth: true
                visible: vm.userErrorText !== ""
                text: vm.userErrorText
                color: AppTheme.error
                wrapMode: Text.Wrap
                // Selectable, so the failure can be copied.
                TextEdit {
                    anchors.fill: parent
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    text: parent.text
                    color: "transparent"
                    selectionColor: AppTheme.blue200
                    wrapMode: TextEdit.Wrap
                    font: parent.font
                }
            }
            Loader {
                objectName: "headerLoader"
                Layout.fillWidth: true
                active: vm.userLoaded
                visible: active
                sourceComponent: ProfileHeader {}
            }

            UpgradeButton {
                id: upgrade
                Layout.fillWidth: true
                opacity: 0
                transform: Translate { id: upgradeShift; y: 100 }
            }

            FeatureMenu {
                id: menu
                Layout.fillWidth: true
                opacity: 0
                transform: Translate { id: menuShift; y: 100 }
            }
        }
    }

    EntranceAnimation { id: upgradeIn; target: upgrade; shift: upgradeShift; delay: 200; duration: 800; distance: 100 }
    EntranceAnimation { id: menuIn; target: menu; shift: menuShift; delay: 400; duration: 800; distance: 100 }
    Component.onCompleted: {
        upgradeIn.start()
        menuIn.start()
    }
}
