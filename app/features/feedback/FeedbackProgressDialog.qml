import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The modal wait while the feedback is sent; closed by the sender.
DialogBase {
    id: dialog
    objectName: "feedbackProgressDialog"
    width: 200

    contentItem: ColumnLayout {
        spacing: 14
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: true
        }
        PlainLabel {
            Layout.alignment: Qt.AlignHCenter
            text: dialog.message
            font.pixelSize: 15
            color: AppTheme.onSurface
        }
    }
}
