import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrel

// "/login": phone or e-mail with a password or a one-time code, or a guest.
Item {
    id: page
    objectName: "loginScreen"
    focus: true
    // The entrance: 0 → 1.
    property real fade: 0
    property real slide: 0

    LoginViewModel { id: vm; objectName: "loginViewModel" }

    AuthBackground { anchors.fill: parent }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: parent.width - 48
            x: 24
            y: Math.max(24, (parent.height - implicitHeight) / 2)
            spacing: 20

            ColumnLayout {
                id: header
                Layout.alignment: Qt.AlignHCenter
                spacing: 10
                opacity: page.fade
                transform: Translate { y: (1 - page.slide) * header.height * 0.3 }

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 76
                    height: 76
                    radius: 38
                    color: Qt.rgba(1, 1, 1, 0.18)
                    border.color: Qt.rgba(1, 1, 1, 0.3)
                    GlyphIcon { anchors.centerIn: parent; name: "rocket"; color: "white"; size: 44 }
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "青隼"
                    color: "white"
                    font.pixelSize: 32
                    font.weight: Font.Bold
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "连接世界，畅享网络"
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 15
                }
            }

            Rectangle {
                id: card
                Layout.fillWidth: true
                implicitHeight: form.implicitHeight + 48
                radius: 20
                color: "white"
                opacity: header.opacity

                ColumnLayout {
                    id: form
                    anchors.fill: parent
                    anchors.margins: 22
                    spacing: 14

                    AuthKindTabs {
                        Layout.fillWidth: true
                        currentKind: vm.authType
                        onKindSelected: kind => { page.forceActiveFocus(); vm.selectKind(kind) }
                    }

                    CustomTextField {
                        objectName: "accountField"
                        Layout.fillWidth: true
                        text: vm.account
                        placeholderText: vm.accountHint
                        iconName: vm.authType === 0 ? "phone" : "email"
                        inputMethodHints: vm.authType === 0 ? Qt.ImhDialableCharactersOnly : Qt.ImhEmailCharactersOnly
                        errorText: vm.accountError
                        onTextEdited: vm.account = text
                    }

                    // Password or code: the new one slides in from the right.
                    Loader {
                        id: secret
                        Layout.fillWidth: true
                        sourceComponent: vm.codeMode ? codeField : passwordField
                        onLoaded: swapIn.restart()
                        ParallelAnimation {
                            id: swapIn
                            NumberAnimation { target: secret.item; property: "x"; from: 40; to: 0; duration: 300; easing.type: Easing.InOutQuad }
                            NumberAnimation { target: secret.item; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.InOutQuad }
                        }
                    }

                    Component {
                        id: passwordField
                        CustomTextField {
                            objectName: "passwordField"
                            text: vm.password
                            placeholderText: "请输入密码"
                            iconName: "lock"
                            isPassword: true
                            errorText: vm.passwordError
                            onTextEdited: vm.password = text
                        }
                    }
                    Component {
                        id: codeField
                        VerificationCodeField {
                            objectName: "codeField"
                            text: vm.code
                            codeSender: vm
                            errorText: vm.codeError
                            onTextEdited: vm.code = text
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Button {
                            objectName: "forgotPasswordButton"
                            visible: !vm.codeMode
                            flat: true
                            text: "忘记密码？"
                            font.pixelSize: 14
                            Material.foreground: AppTheme.blue600
                            onClicked: vm.openForgotPassword()
                        }
                        Item { Layout.fillWidth: true }
                        Button {
                            objectName: "methodSwitch"
                            flat: true
                            Material.foreground: AppTheme.blue600
                            Accessible.name: vm.methodSwitchText
                            onClicked: { page.forceActiveFocus(); vm.switchMethod() }
                            contentItem: Row {
                                spacing: 6
                                GlyphIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: vm.codeMode ? "lock" : "message"
                                    color: AppTheme.blue600
                                    size: 18
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: vm.methodSwitchText
                                    color: AppTheme.blue600
                                    font.pixelSize: 14
                                }
                            }
                        }
                    }

                    AuthErrorBox {
                        Layout.fillWidth: true
                        text: vm.errorMessage
                    }

                    AuthPrimaryButton {
                        objectName: "loginButton"
                        Layout.fillWidth: true
                        label: "登录"
                        busy: vm.isLoading
                        enabled: vm.canSubmit
                        onClicked: { page.forceActiveFocus(); vm.submit() }
                    }

                    Button {
                        id: guest
                        objectName: "guestButton"
                        Layout.fillWidth: true
                        implicitHeight: 50
                        enabled: vm.canSubmit
                        Accessible.name: "游客体验"
                        topInset: 0
                        bottomInset: 0
                        onClicked: vm.guestLogin()
                        background: Rectangle {
                            radius: 12
                            color: "white"
                            border.width: 1.5
                            border.color: guest.enabled ? AppTheme.blue600 : AppTheme.blue200
                        }
                        contentItem: Item {
                            Row {
                                anchors.centerIn: parent
                                spacing: 8
                                GlyphIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "person"
                                    color: guest.enabled ? AppTheme.blue600 : AppTheme.blue300
                                    size: 20
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: "游客体验"
                                    color: guest.enabled ? AppTheme.blue600 : AppTheme.blue300
                                    font.pixelSize: 16
                                    font.weight: Font.Medium
                                }
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                opacity: header.opacity
                spacing: 0
                Text { text: "还没有账号？"; color: Qt.rgba(1, 1, 1, 0.85); font.pixelSize: 14 }
                Button {
                    objectName: "registerLink"
                    flat: true
                    text: "立即注册"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Material.foreground: "white"
                    onClicked: vm.openRegister()
                }
            }
        }
    }

    // The entrance: fade in over the first 70 %, slide up over the last 70 %.
    ParallelAnimation {
        running: true
        NumberAnimation { target: page; property: "fade"; from: 0; to: 1; duration: 1050; easing.type: Easing.OutQuad }
        SequentialAnimation {
            PauseAnimation { duration: 450 }
            NumberAnimation { target: page; property: "slide"; from: 0; to: 1; duration: 1050; easing.type: Easing.OutCubic }
        }
    }
}
