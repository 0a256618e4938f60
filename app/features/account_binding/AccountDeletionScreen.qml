import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "/account-deletion": the conditions, the agreement and the request.
Rectangle {
    id: page
    objectName: "accountDeletionScreen"
    color: AppTheme.background

    AccountDeletionViewModel { id: vm; objectName: "accountDeletionViewModel" }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "注销账户"
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: apply.top
        anchors.bottomMargin: 12
        contentWidth: width
        contentHeight: body.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: body
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 14

            component Paragraph: Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: AppTheme.gray700
                font.pixelSize: 15
                lineHeight: 1.3
            }

            Paragraph { text: "我们对你注销的决定深表遗憾。为保证你的账号安全，在你提交的注销申请生效前，需同时满足以下条件：" }
            Paragraph { text: "1.账号财产已结清，没有未完成和/或存在争议的服务：账号中没有资产、欠款、未结清的资金和虚拟权益；本账号及通过本账号接入的第三方中没有未完成和/或存在争议的服务。" }
            Paragraph { text: "2.账号无任何纠纷，包括投诉举报或被投诉举报。" }
            Paragraph {
                Layout.topMargin: 6
                text: "账号注销申请方式"
                font.weight: Font.Bold
                color: AppTheme.gray900
            }
            Paragraph { text: "点击下方“申请注销账户”填写账户信息，提交申请。" }
            Paragraph { text: "我们会在您提交后实时进行风控判定、审核、注销处理，如未注销成功或有其他疑问可通过“在线客服”进行反馈。" }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 6
                Text {
                    text: "申请注销账户代表您已阅读并同意"
                    color: AppTheme.gray500
                    font.pixelSize: 14
                }
                AbstractButton {
                    objectName: "agreementLink"
                    Accessible.role: Accessible.Link
                    Accessible.name: "《注销协议》"
                    implicitWidth: linkText.implicitWidth
                    implicitHeight: linkText.implicitHeight
                    onClicked: vm.openPolicy()
                    contentItem: Text {
                        id: linkText
                        text: "《注销协议》"
                        color: AppTheme.primary
                        font.pixelSize: 14
                    }
                }
            }
        }
    }

    AppButton {
        id: apply
        objectName: "applyButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        height: 52
        text: "申请注销账户"
        onClicked: vm.confirmApply()
    }
}
