import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kestrel

// "/register": an account with a one-time code and a password, then signed in.
Item {
    id: page
    objectName: "registerScreen"
    focus: true
    property real fade: 0
    property real slide: 0

    RegisterViewModel { id: vm; objectName: "registerViewModel" }

    AuthBackground { anchors.fill: parent }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, content.implicitHeight + 72)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            width: parent.width - 48
            x: 24
            y: 64
            spacing: 22

            ColumnLayout {
                id: header
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                opacity: page.fade
                transform: Translate { y: (1 - page.slide) * header.height * 0.3 }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "创建账号"
                    color: "white"
                    font.pixelSize: 30
                    font.weight: Font.Bold
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "加入我们，享受更好的网络体验"
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 15
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: form.implicitHeight + 48
                radius: 20
                color: "white"
                opacity: page.fade

                ColumnLayout {
                    id: form
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 16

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
                        errorText: vm.accountError
                        onTextEdited: vm.account = text
                    }
                    VerificationCodeField {
                        objectName: "codeField"
                        Layout.fillWidth: true
                        text: vm.code
                        codeSender: vm
                        errorText: vm.codeError
                        onTextEdited: vm.code = text
                    }
                    CustomTextField {
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        text: vm.password
                        placeholderText: "请输入密码"
                        iconName: "lock"
                        isPassword: true
                        errorText: vm.passwordError
                        onTextEdited: vm.password = text
                    }
                    AuthErrorBox {
                        Layout.fillWidth: true
                        text: vm.errorMessage
                    }
                    AuthPrimaryButton {
                        objectName: "registerButton"
                        Layout.fillWidth: true
                        label: "注册"
                        busy: vm.isLoading
                        enabled: vm.canSubmit
                        onClicked: { page.forceActiveFocus(); vm.submit() }
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                opacity: page.fade
                spacing: 0
                Text { text: "已有账号？"; color: Qt.rgba(1, 1, 1, 0.85); font.pixelSize: 14 }
                Button {
                    objectName: "loginLink"
                    flat: true
                    text: "立即登录"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Material.foreground: "white"
                    onClicked: vm.back()
                }
            }
        }
    }

    ToolButton {
        objectName: "backButton"
        x: 8
        y: 8
        Accessible.name: "返回"
        onClicked: vm.back()
        contentItem: GlyphIcon { name: "back"; color: "white"; size: 24 }
    }

    ParallelAnimation {
        running: true
        NumberAnimation { target: page; property: "fade"; from: 0; to: 1; duration: 840; easing.type: Easing.OutQuad }
        SequentialAnimation {
            PauseAnimation { duration: 360 }
            NumberAnimation { target: page; property: "slide"; from: 0; to: 1; duration: 840; easing.type: Easing.OutCubic }
        }
    }
}
