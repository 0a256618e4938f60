import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The two plan columns (VIP left, SVIP right) under their headings; a
// heading opens the privileges of its group.
ColumnLayout {
    id: plans
    property SubscriptionViewModel vm
    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Repeater {
            model: [{ title: "VIP 高级会员", svip: false }, { title: "SVIP 尊享会员", svip: true }]
            AbstractButton {
                id: heading
                required property var modelData
                objectName: modelData.svip ? "svipHeading" : "vipHeading"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 28
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                onClicked: plans.vm.showVipInfo(heading.modelData.svip)
                contentItem: Row {
                    spacing: 4
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: heading.modelData.title
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        color: heading.modelData.svip ? AppTheme.orange700 : AppTheme.indigo700
                    }
                    Rectangle {
                        visible: heading.modelData.svip
                        anchors.verticalCenter: parent.verticalCenter
                        width: badge.implicitWidth + 8
                        height: 16
                        radius: 8
                        color: AppTheme.red500
                        Label {
                            id: badge
                            anchors.centerIn: parent
                            text: "推荐"
                            font.pixelSize: 10
                            color: "white"
                        }
                    }
                    SubscriptionIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "help_outline"
                        size: 17
                        color: AppTheme.slate400
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "plansSpinner"
        Layout.alignment: Qt.AlignHCenter
        running: plans.vm.plansLoading
        visible: running
    }

    ColumnLayout {
        objectName: "plansFailure"
        Layout.fillWidth: true
        visible: plans.vm.plansError !== ""
        spacing: 8
        TextEdit {
            objectName: "plansError"
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: plans.vm.plansError
            color: AppTheme.error
            font.pixelSize: 14
        }
        AppButton {
            objectName: "plansRetry"
            tonal: true
            text: "重试"
            onClicked: plans.vm.retryPlans()
        }
    }

    RowLayout {
        objectName: "planColumns"
        Layout.fillWidth: true
        visible: !plans.vm.plansLoading && plans.vm.plansError === ""
        spacing: 10
        Repeater {
            model: [plans.vm.vipPlans, plans.vm.svipPlans]
            ColumnLayout {
                id: planColumn
                required property var modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 10
                Repeater {
                    model: planColumn.modelData
                    PlanCard {
                        required property var model
                        objectName: "planCard" + model.planId
                        Layout.fillWidth: true
                        isSvip: planColumn.index === 1
                        selected: model.selected
                        planName: model.name
                        breakPrice: model.breakPrice
                        price: model.price
                        average: model.average
                        saving: model.saving
                        onClicked: plans.vm.selectPlan(model.planId)
                    }
                }
            }
        }
    }
}
