import QtQuick
import QtQuick.Layouts
import Kestrel

// The default dialog: title, message and a row of buttons, the last one
// in the primary colour.
DialogBase {
    id: dialog
    objectName: "messageDialog"
    // A warning shows its message in red.
    property color messageColor: AppTheme.slate600

    contentItem: ColumnLayout {
        spacing: 16
        PlainLabel {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            visible: dialog.title.length > 0
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        PlainLabel {
            objectName: "dialogMessage"
            Layout.fillWidth: true
            visible: dialog.message.length > 0
            text: dialog.message
            font.pixelSize: 15
            color: dialog.messageColor
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: dialog.actions
                AppButton {
                    required property int index
                    required property string modelData
                    objectName: "dialogAction" + index
                    Layout.fillWidth: true
                    text: modelData
                    tonal: index !== dialog.actions.length - 1
                    onClicked: dialog.answer(index)
                }
            }
        }
    }
}
