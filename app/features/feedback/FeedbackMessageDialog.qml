import QtQuick
import QtQuick.Layouts
import Kestrel

// A failure of the feedback page: title, the reason in red, one button.
DialogBase {
    id: dialog
    objectName: "feedbackMessageDialog"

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
            color: AppTheme.error
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton {
            objectName: "dialogAction0"
            Layout.fillWidth: true
            text: dialog.actions.length > 0 ? dialog.actions[0] : ""
            onClicked: dialog.answer(0)
        }
    }
}
