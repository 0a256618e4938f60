import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// A modal wait: a spinner and the message ("正在删除设备..."). Open it with
// DialogHost::open and a request that is not dismissible; the operation that
// opened it closes it.
DialogBase {
    id: dialog
    objectName: "progressDialog"

    contentItem: RowLayout {
        spacing: 16
        BusyIndicator {
            objectName: "progressDialogSpinner"
            running: dialog.visible
            implicitWidth: 40
            implicitHeight: 40
        }
        PlainLabel {
            objectName: "progressDialogMessage"
            Layout.fillWidth: true
            text: dialog.message
            font.pixelSize: 15
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
        }
    }
}
