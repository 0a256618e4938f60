import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// A removal to confirm: title, message, "取消" and the red confirm button.
DialogBase {
    id: dialog
    objectName: "deviceConfirmDialog"

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            objectName: "deviceConfirmTitle"
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        PlainLabel {
            objectName: "deviceConfirmMessage"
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
                objectName: "deviceConfirmCancel"
                Layout.fillWidth: true
                tonal: true
                text: dialog.actions.length > 0 ? dialog.actions[0] : ""
                onClicked: dialog.answer(0)
            }
            AbstractButton {
                id: confirm
                objectName: "deviceConfirmOk"
                Layout.fillWidth: true
                implicitHeight: 44
                text: dialog.actions.length > 1 ? dialog.actions[1] : ""
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: dialog.answer(1)
                contentItem: Label {
                    text: confirm.text
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: AppTheme.buttonRadius
                    color: confirm.down ? AppTheme.red700 : AppTheme.red600
                }
            }
        }
    }
}
