import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The server's warning before connecting: "温馨提示", the alert text
// (selectable), "仍然连接" and "切换到专线". A tap outside closes it
// without a choice.
DialogBase {
    id: dialog
    objectName: "connectAlertDialog"

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            objectName: "connectAlertTitle"
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        TextEdit {
            objectName: "connectAlertMessage"
            Layout.fillWidth: true
            text: dialog.message
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 15
            color: AppTheme.slate600
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: dialog.actions
                AppButton {
                    required property int index
                    required property string modelData
                    objectName: "connectAlertAction" + index
                    Layout.fillWidth: true
                    text: modelData
                    tonal: index === 0
                    onClicked: dialog.answer(index)
                }
            }
        }
    }
}
