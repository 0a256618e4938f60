import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "升级会员套餐" to the plans tab; takes no space for VIP and SVIP users.
AbstractButton {
    id: button
    objectName: "upgradeButton"
    text: "升级会员套餐"
    visible: vm.shown
    implicitHeight: visible ? 52 : 0
    Accessible.role: Accessible.Button
    Accessible.name: text
    onClicked: vm.openPlans()

    UpgradeButtonViewModel {
        id: vm
        objectName: "upgradeButtonViewModel"
    }

    background: Rectangle {
        radius: AppTheme.buttonRadius
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.pressed ? AppTheme.amber600 : AppTheme.amber500 }
            GradientStop { position: 1; color: button.pressed ? AppTheme.orange700 : AppTheme.orange600 }
        }
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            ProfileIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "diamond"
                size: 20
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }
}
