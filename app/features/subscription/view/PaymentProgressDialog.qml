import QtQuick
import QtQuick.Controls
import Kestrel

// A wait that cannot be dismissed: a spinner and what is happening.
DialogBase {
    id: dialog
    objectName: "paymentProgressDialog"
    width: 220

    contentItem: Column {
        spacing: 14
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: dialog.visible
        }
        Label {
            objectName: "paymentProgressText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.message
            font.pixelSize: 15
            color: AppTheme.onSurface
        }
    }
}
