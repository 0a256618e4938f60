import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// Why a connection attempt failed: a red icon, "连接失败", the message
// (selectable) and "关闭".
DialogBase {
    id: dialog
    objectName: "errorDialog"

    contentItem: ColumnLayout {
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 32
            color: AppTheme.red100
            DialogGlyph {
                anchors.centerIn: parent
                name: "error"
                size: 36
                color: AppTheme.red600
            }
        }
        Label {
            objectName: "errorDialogTitle"
            Layout.fillWidth: true
            text: dialog.title
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
        }
        TextEdit {
            objectName: "errorDialogMessage"
            Layout.fillWidth: true
            text: dialog.message
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            font.pixelSize: 15
            color: AppTheme.slate600
            Accessible.name: text
        }
        AppButton {
            objectName: "errorDialogClose"
            Layout.fillWidth: true
            text: dialog.actions.length > 0 ? dialog.actions[0] : ""
            onClicked: dialog.answer(0)
        }
    }
}
