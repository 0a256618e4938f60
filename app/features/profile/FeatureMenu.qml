import QtQuick
import QtQuick.Layouts
import Kestrel

// The profile menu: three rows on cards of their own, then the general,
// support and account cards.
ColumnLayout {
    id: menu
    objectName: "featureMenu"
    spacing: 12

    FeatureMenuViewModel {
        id: vm
        objectName: "featureMenuViewModel"
    }

    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuInvite"; Layout.fillWidth: true
            text: "邀请福利"; glyph: "gift"; iconColor: "#EC4899"; iconBackground: "#FCE7F3"
            onClicked: vm.openInvite()
        }
    }
    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuOrders"; Layout.fillWidth: true
            text: "我的订单"; glyph: "receipt"; iconColor: "#F59E0B"; iconBackground: "#FEF3C7"
            onClicked: vm.openOrders()
        }
    }
    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuTutorial"; Layout.fillWidth: true
            text: "使用教程"; glyph: "play"; iconColor: "#10B981"; iconBackground: "#D1FAE5"
            onClicked: vm.openTutorial()
        }
    }

    ProfileMenuCard {
        Layout.fillWidth: true
        title: "通用设置"
        ProfileMenuRow {
            objectName: "menuNotifications"; Layout.fillWidth: true; lastInCard: false
            text: "消息通知"; glyph: "bell"; showBadge: vm.hasUnread
            onClicked: vm.openNotifications()
        }
        ProfileMenuRow {
            objectName: "menuDevices"; Layout.fillWidth: true
            text: "设备管理"; glyph: "devices"; iconColor: "#8B5CF6"; iconBackground: "#EDE9FE"
            onClicked: vm.openDevices()
        }
    }

    ProfileMenuCard {
        Layout.fillWidth: true
        title: "支持与帮助"
        ProfileMenuRow {
            objectName: "menuCustomerService"; Layout.fillWidth: true; lastInCard: false
            text: "在线客服"; glyph: "headset"; iconColor: "#0EA5E9"; iconBackground: "#E0F2FE"
            onClicked: vm.openCustomerService()
        }
        ProfileMenuRow {
            objectName: "menuFeedback"; Layout.fillWidth: true; lastInCard: false
            text: "反馈建议"; glyph: "feedback"; iconColor: "#F97316"; iconBackground: "#FFEDD5"
            onClicked: vm.openFeedback()
        }
        ProfileMenuRow {
            objectName: "menuUpdate"; Layout.fillWidth: true; lastInCard: false
            text: "检测更新"; glyph: "update"; iconColor: "#14B8A6"; iconBackground: "#CCFBF1"
            onClicked: vm.checkForUpdate()
        }
        ProfileMenuRow {
            objectName: "menuAbout"; Layout.fillWidth: true
            text: "关于我们"; glyph: "info"; iconColor: "#6366F1"; iconBackground: "#E0E7FF"
            onClicked: vm.openAbout()
        }
    }

    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuLogout"; Layout.fillWidth: true; lastInCard: false
            text: "退出登录"; glyph: "logout"; iconColor: "#EF4444"; iconBackground: "#FEE2E2"; showArrow: false
            onClicked: vm.logout()
        }
        ProfileMenuRow {
            objectName: "menuAccountDeletion"; Layout.fillWidth: true
            text: "注销账户"; glyph: "delete"; iconColor: "#9CA3AF"; iconBackground: "#F3F4F6"; textColor: "#9CA3AF"
            onClicked: vm.openAccountDeletion()
        }
    }
}
