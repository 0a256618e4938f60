import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The order is paid: a green line and one button.
DialogBase {
    id: dialog
    objectName: "paymentSuccessDialog"

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            objectName: "paymentSuccessText"
            Layout.fillWidth: true
            text: dialog.message
            font.pixelSize: 15
            color: AppTheme.green600
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton {
            objectName: "paymentSuccessOk"
            Layout.fillWidth: true
            text: dialog.actions.length > 0 ? dialog.actions[0] : "知道了"
            onClicked: dialog.answer(0)
        }
    }
}
