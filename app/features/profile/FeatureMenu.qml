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
            text: "邀请福利"; glyph: "gift"; iconColor: AppTheme.pink500; iconBackground: AppTheme.pink100
            onClicked: vm.openInvite()
        }
    }
    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuOrders"; Layout.fillWidth: true
            text: "我的订单"; glyph: "receipt"; iconColor: AppTheme.amber500; iconBackground: AppTheme.amber100
            onClicked: vm.openOrders()
        }
    }
    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuTutorial"; Layout.fillWidth: true
            text: "使用教程"; glyph: "play"; iconColor: AppTheme.emerald500; iconBackground: AppTheme.emerald100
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
            text: "设备管理"; glyph: "devices"; iconColor: AppTheme.violet500; iconBackground: AppTheme.violet100
            onClicked: vm.openDevices()
        }
    }

    ProfileMenuCard {
        Layout.fillWidth: true
        title: "支持与帮助"
        ProfileMenuRow {
            objectName: "menuCustomerService"; Layout.fillWidth: true; lastInCard: false
            text: "在线客服"; glyph: "headset"; iconColor: AppTheme.sky500; iconBackground: AppTheme.sky100
            onClicked: vm.openCustomerService()
        }
        ProfileMenuRow {
            objectName: "menuFeedback"; Layout.fillWidth: true; lastInCard: false
            text: "反馈建议"; glyph: "feedback"; iconColor: AppTheme.orange500; iconBackground: AppTheme.orange100
            onClicked: vm.openFeedback()
        }
        ProfileMenuRow {
            objectName: "menuUpdate"; Layout.fillWidth: true; lastInCard: false
            text: "检测更新"; glyph: "update"; iconColor: AppTheme.teal500; iconBackground: AppTheme.teal100
            onClicked: vm.checkForUpdate()
        }
        ProfileMenuRow {
            objectName: "menuAbout"; Layout.fillWidth: true
            text: "关于我们"; glyph: "info"; iconColor: AppTheme.indigo500; iconBackground: AppTheme.indigo100
            onClicked: vm.openAbout()
        }
    }

    ProfileMenuCard {
        Layout.fillWidth: true
        ProfileMenuRow {
            objectName: "menuLogout"; Layout.fillWidth: true; lastInCard: false
            text: "退出登录"; glyph: "logout"; iconColor: AppTheme.red500; iconBackground: AppTheme.red100; showArrow: false
            onClicked: vm.logout()
        }
        ProfileMenuRow {
            objectName: "menuAccountDeletion"; Layout.fillWidth: true
            text: "注销账户"; glyph: "delete"; iconColor: AppTheme.gray400; iconBackground: AppTheme.gray100; textColor: AppTheme.gray400
            onClicked: vm.openAccountDeletion()
        }
    }
}
