import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// A legal page without an address: its name, the red note (selectable) and
// "确定".
DialogBase {
    id: dialog
    objectName: "emptyLinkDialog"

    contentItem: ColumnLayout {
        spacing: 16
        Label {
            objectName: "emptyLinkTitle"
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        TextEdit {
            objectName: "emptyLinkMessage"
            Layout.fillWidth: true
            text: dialog.message
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            font.pixelSize: 15
            color: AppTheme.red600
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        AppButton {
            objectName: "emptyLinkOk"
            Layout.fillWidth: true
            text: dialog.actions.length > 0 ? dialog.actions[0] : "确定"
            onClicked: dialog.answer(0)
        }
    }
}
