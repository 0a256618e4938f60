import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The purchase notice card, one paragraph per line.
Rectangle {
    objectName: "userNotice"
    implicitHeight: body.implicitHeight + 28
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    UserNoticeViewModel {
        id: vm
        objectName: "userNoticeViewModel"
    }

    ColumnLayout {
        id: body
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 8

        Label {
            text: "用户须知"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: vm.loading
            visible: running
        }
        TextEdit {
            Layout.fillWidth: true
            visible: vm.errorText !== ""
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            text: vm.errorText
            color: AppTheme.error
            font.pixelSize: 13
        }
        Repeater {
            model: vm.lines
            PlainLabel {
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                wrapMode: Text.Wrap
                font.pixelSize: 13
                lineHeight: 1.2
                color: AppTheme.slate500
            }
        }
    }
}
