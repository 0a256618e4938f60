import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The one-time code: at most 6 characters, a send button of 70 × 54 with
// its 60 s countdown, and the hint with a progress bar while it counts.
ColumnLayout {
    id: root
    property alias text: input.text
    property alias codeSender: model.codeSender
    property string errorText
    readonly property alias viewModel: model
    signal textEdited()

    spacing: 6

    CodeFieldViewModel { id: model }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 54
            radius: 12
            color: input.activeFocus ? "white" : AppTheme.slate50
            border.width: root.errorText.length > 0 || input.activeFocus ? 2 : 1
            border.color: root.errorText.length > 0 ? AppTheme.red600 : (input.activeFocus ? AppTheme.blue600 : AppTheme.gray300)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 10
                GlyphIcon { name: "shield"; color: AppTheme.blue600; size: 22 }
                TextField {
                    id: input
                    objectName: "codeInput"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    placeholderText: "请输入验证码"
                    maximumLength: 6
                    inputMethodHints: Qt.ImhDigitsOnly
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    font.letterSpacing: 2
                    color: AppTheme.gray900
                    placeholderTextColor: AppTheme.gray400
                    background: null
                    leftPadding: 0
                    rightPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    Accessible.name: placeholderText
                    onTextEdited: root.textEdited()
                }
            }
        }

        Button {
            id: send
            objectName: "sendCodeButton"
            implicitWidth: 70
            implicitHeight: 54
            Layout.preferredWidth: 70
            Layout.preferredHeight: 54
            enabled: model.canSend
            padding: 0
            topInset: 0
            bottomInset: 0
            Accessible.name: model.sending ? "正在发送" : model.buttonText
            onClicked: model.send()
            background: Rectangle {
                radius: 12
                color: model.countdown > 0 || model.sending ? AppTheme.gray200 : AppTheme.blue600
            }
            contentItem: Item {
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: model.sending
                    running: visible
                    width: 22
                    height: 22
                }
                Text {
                    objectName: "sendCodeLabel"
                    anchors.centerIn: parent
                    visible: !model.sending
                    text: model.buttonText
                    color: model.countdown > 0 ? AppTheme.gray500 : "white"
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Text {
        objectName: "codeError"
        visible: root.errorText.length > 0
        Layout.leftMargin: 14
        text: root.errorText
        color: AppTheme.red600
        font.pixelSize: 12
    }

    ColumnLayout {
        objectName: "codeHint"
        visible: model.hintVisible
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            spacing: 6
            GlyphIcon { name: "info"; color: AppTheme.blue600; size: 16; lineWidth: 2 }
            Text {
                text: model.hintText
                color: AppTheme.blue600
                font.pixelSize: 12
            }
        }
        ProgressBar {
            objectName: "codeProgress"
            Layout.fillWidth: true
            implicitHeight: 3
            from: 0
            to: 1
            value: model.progress
        }
    }
}
