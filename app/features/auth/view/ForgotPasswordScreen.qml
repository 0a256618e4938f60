import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "/forgot-password": a new password with a one-time code.
Item {
    id: page
    objectName: "forgotPasswordScreen"
    focus: true
    property real fade: 0

    ForgotPasswordViewModel { id: vm; objectName: "forgotPasswordViewModel" }

    Rectangle { anchors.fill: parent; color: AppTheme.blue25 }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "忘记密码"
        showBack: true
        onBackClicked: vm.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: card.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            id: card
            x: 20
            y: 24
            width: parent.width - 40
            implicitHeight: form.implicitHeight + 48
            radius: 20
            color: "white"
            border.color: AppTheme.gray200
            opacity: page.fade

            ColumnLayout {
                id: form
                anchors.fill: parent
                anchors.margins: 24
                spacing: 16

                Text {
                    text: "重置密码"
                    color: AppTheme.gray900
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "resetDescription"
                    Layout.fillWidth: true
                    text: vm.description
                    color: AppTheme.gray500
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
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
                    placeholderText: "请输入新密码"
                    iconName: "lock"
                    isPassword: true
                    errorText: vm.passwordError
                    onTextEdited: vm.password = text
                }
                AuthPrimaryButton {
                    objectName: "resetButton"
                    Layout.fillWidth: true
                    label: "重置密码"
                    busy: vm.busy
                    enabled: !vm.busy
                    onClicked: { page.forceActiveFocus(); vm.submit() }
                }
            }
        }
    }

    NumberAnimation {
        running: true
        target: page
        property: "fade"
        from: 0
        to: 1
        duration: 840
        easing.type: Easing.OutQuad
    }
}
