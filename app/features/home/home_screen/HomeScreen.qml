import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The home tab: header with the status and the bell, bulletins, the
// current node, the connect button and the connection modes.
Item {
    id: screen
    objectName: "homeScreen"

    HomeViewModel { id: vm }

    Rectangle {
        anchors.fill: parent
        color: "white"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 16
        spacing: 12

        // Header.
        RowLayout {
            Layout.fillWidth: true
            Column {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    text: "青隼加速器"
                    font.pixelSize: 22
                    font.weight: Font.Bold
                    color: AppTheme.gray900
                }
                Row {
                    spacing: 6
                    Rectangle {
                        objectName: "statusDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        radius: 6
                        color: vm.coreConnected ? AppTheme.emerald500 : AppTheme.gray400
                        LineIcon { anchors.centerIn: parent; name: "flash"; color: "white"; size: 8 }
                    }
                    Label {
                        objectName: "headerStatus"
                        text: vm.headerStatusText
                        font.pixelSize: 13
                        color: vm.coreConnected ? AppTheme.emerald500 : AppTheme.gray500
                    }
                }
            }
            ToolButton {
                objectName: "bellButton"
                Accessible.name: vm.hasUnread ? "消息通知，有未读消息" : "消息通知"
                onClicked: vm.pressBell()
                contentItem: Item {
                    implicitWidth: 26
                    implicitHeight: 26
                    LineIcon { anchors.centerIn: parent; name: "bell"; color: AppTheme.gray700; size: 24 }
                    Rectangle {
                        objectName: "unreadDot"
                        visible: vm.hasUnread
                        anchors.top: parent.top
                        anchors.right: parent.right
                        width: 8
                        height: 8
                        radius: 4
                        color: AppTheme.red500
                    }
                }
            }
        }

        BulletinBanner {
            id: banner
            Layout.fillWidth: true
            opacity: 0
            transform: Translate { id: bannerShift }
        }

        CurrentNodeCard {
            id: nodeCard
            Layout.fillWidth: true
            opacity: 0
            transform: Translate { id: nodeShift }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 210
            ConnectionButton {
                id: connectButton
                anchors.centerIn: parent
                opacity: 0
                transform: Translate { id: buttonShift }
                label: vm.buttonLabel
                description: vm.buttonDescription
                iconName: vm.buttonIcon
                statusColor: vm.statusColor
                gradientStart: vm.gradientStart
                gradientEnd: vm.gradientEnd
                spinning: vm.spinning
                pulsing: vm.pulsing
                enabled: vm.buttonEnabled
                onClicked: vm.pressConnect()
            }
        }

        ConnectionModeSelector {
            id: modes
            Layout.fillWidth: true
            opacity: 0
            transform: Translate { id: modesShift }
            mode: vm.mode
            fastSelectable: vm.fastSelectable
            secureSelectable: vm.secureSelectable
            onModePressed: mode => vm.pressMode(mode)
        }
    }

    EntranceAnimation { id: bannerIn; target: banner; shift: bannerShift; duration: 800; distance: -24 }
    EntranceAnimation { id: nodeIn; target: nodeCard; shift: nodeShift; delay: 200 }
    EntranceAnimation { id: buttonIn; target: connectButton; shift: buttonShift; delay: 400 }
    EntranceAnimation { id: modesIn; target: modes; shift: modesShift; delay: 600 }
    Component.onCompleted: {
        bannerIn.start()
        nodeIn.start()
        buttonIn.start()
        modesIn.start()
    }
}
