import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "/bind-account": a guest binds a phone number or an e-mail address.
Item {
    id: page
    objectName: "bindAccountScreen"
    focus: true
    property real fade: 0

    BindAccountViewModel { id: vm; objectName: "bindAccountViewModel" }

    AuthBackground { anchors.fill: parent }

    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56
        ToolButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "返回"
            onClicked: Router.pop()
            contentItem: GlyphIcon { name: "back"; color: "white"; size: 24 }
        }
        Text {
            anchors.centerIn: parent
            text: "绑定账号"
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: card.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: card
            x: 20
            y: 12
            width: parent.width - 40
            implicitHeight: form.implicitHeight + 48
            radius: 20
            color: "white"
            opacity: page.fade

            ColumnLayout {
                id: form
                anchors.fill: parent
                anchors.margins: 24
                spacing: 16

                ColumnLayout {
                    spacing: 6
                    Text {
                        text: "绑定账号"
                        color: AppTheme.gray900
                        font.pixelSize: 22
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "bindSubtitle"
                        Layout.fillWidth: true
                        text: vm.subtitle
                        color: AppTheme.gray500
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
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
                    placeholderText: "请输入密码"
                    iconName: "lock"
                    isPassword: true
                    errorText: vm.passwordError
                    onTextEdited: vm.password = text
                }
                AuthPrimaryButton {
                    objectName: "bindButton"
                    Layout.fillWidth: true
                    label: "绑定账号"
                    busy: vm.binding
                    onClicked: { page.forceActiveFocus(); vm.submit() }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: info.implicitHeight + 24
                    radius: 10
                    color: AppTheme.blue50
                    border.color: AppTheme.blue200
                    RowLayout {
                        id: info
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        GlyphIcon { name: "info"; color: AppTheme.blue600; size: 20; Layout.alignment: Qt.AlignTop }
                        Text {
                            Layout.fillWidth: true
                            text: "绑定后可使用该账号登录，提升账号安全性"
                            color: AppTheme.blue800
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    // 1200 ms, of which the first 70 % fade the card in.
    SequentialAnimation {
        running: true
        NumberAnimation { target: page; property: "fade"; from: 0; to: 1; duration: 840; easing.type: Easing.OutQuad }
        PauseAnimation { duration: 360 }
    }
}
