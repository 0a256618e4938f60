import QtQuick
import QtQuick.Layouts
import Kestrel

// The log-out confirmation: "取消" and a red "确定".
DialogBase {
    id: dialog
    objectName: "logoutDialog"

    contentItem: ColumnLayout {
        spacing: 16
        PlainLabel {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        PlainLabel {
            objectName: "dialogMessage"
            Layout.fillWidth: true
            text: dialog.message
            font.pixelSize: 15
            color: AppTheme.slate600
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppButton {
                objectName: "dialogAction0"
                Layout.fillWidth: true
                tonal: true
                text: dialog.actions[0]
                onClicked: dialog.answer(0)
            }
            AppButton {
                objectName: "dialogAction1"
                Layout.fillWidth: true
                text: dialog.actions[1]
                background: Rectangle {
                    radius: AppTheme.buttonRadius
                    color: parent.pressed ? AppTheme.red700 : AppTheme.red500
                }
                onClicked: dialog.answer(1)
            }
        }
    }
}
