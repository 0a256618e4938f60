import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The membership card: avatar, tier, account, remaining time, the daily
// check-in and, for the free membership, its countdown.
ColumnLayout {
    id: header
    objectName: "profileHeader"
    spacing: 12

    ProfileHeaderViewModel {
        id: vm
        objectName: "profileHeaderViewModel"
    }

    Rectangle {
        objectName: "membershipCard"
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: vm.premium ? AppTheme.amber500 : AppTheme.blue500 }
            GradientStop { position: 1; color: vm.premium ? AppTheme.amber700 : AppTheme.indigo500 }
        }

        ColumnLayout {
            id: cardColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 48
                    implicitHeight: 48
                    radius: 12
                    color: "white"
                    Image {
                        objectName: "avatar"
                        anchors.fill: parent
                        anchors.margins: 2
                        source: "qrc:/assets/images/ic_avatar.jpeg"
                        fillMode: Image.PreserveAspectCrop
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "头像"
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.preferredWidth: 0
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Label {
                            objectName: "tierTitle"
                            text: vm.tierTitle
                            font.pixelSize: 17
                            font.weight: Font.Bold
                            color: "white"
                        }
                        Rectangle {
                            objectName: "premiumBadge"
                            visible: vm.premium
                            implicitWidth: badgeText.implicitWidth + 12
                            implicitHeight: badgeText.implicitHeight + 6
                            radius: height / 2
                            color: AppTheme.amber100
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: "尊享会员"
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                color: AppTheme.amber800
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                    PlainLabel {
                        objectName: "accountLine"
                        Layout.fillWidth: true
                        text: vm.accountText
                        font.pixelSize: 13
                        color: AppTheme.indigo100
                        elide: Text.ElideRight
                    }
                }

                CheckinButton {
                    objectName: "checkinButton"
                    Layout.alignment: Qt.AlignTop
                    checkinState: vm.checkinState
                    onActivated: vm.checkin()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: vm.premium
                Item { Layout.fillWidth: true }
                ColumnLayout {
                    spacing: 2
                    Label {
                        objectName: "remainingLabel"
                        Layout.alignment: Qt.AlignRight
                        text: vm.remainingLabel
                        font.pixelSize: 12
                        color: AppTheme.amber100
                    }
                    Label {
                        objectName: "remainingText"
                        Layout.alignment: Qt.AlignRight
                        text: vm.remainingText
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
    }

    FreeCountdownCard {
        objectName: "countdownCard"
        Layout.fillWidth: true
        visible: vm.countdownShown
        countdownText: vm.countdownText
    }
}
