import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The description card: the text, the add button, the counter and the
// thumbnails of the picked screenshots.
Rectangle {
    id: card
    property FeedbackViewModel viewModel

    function releaseFocus() {
        field.focus = false
        card.forceActiveFocus()
    }

    implicitHeight: content.implicitHeight + 32
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        PlainLabel {
            text: "问题描述"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 6 * 20 + 24
            radius: 8
            color: AppTheme.gray50
            border.width: 1
            border.color: field.activeFocus ? AppTheme.primary : AppTheme.gray200
            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: field
                    objectName: "contentField"
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    Accessible.description: hint.text
                    font.pixelSize: 14
                    padding: 10
                    background: null
                    // The control's own hint is cut to one line; this one wraps.
                    PlainLabel {
                        id: hint
                        x: field.leftPadding
                        y: field.topPadding
                        width: field.width - field.leftPadding - field.rightPadding
                        visible: field.length === 0 && !field.preeditText
                        text: "请详细描述您遇到的问题，以便我们更好地为您解决..."
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: AppTheme.gray400
                    }
                    text: card.viewModel ? card.viewModel.content : ""
                    onTextChanged: if (card.viewModel && text !== card.viewModel.content) card.viewModel.setContent(text)
                    // A new text from the holder puts the cursor at its end.
                    Connections {
                        target: card.viewModel
                        function onContentChanged() {
                            if (field.text !== card.viewModel.content) {
                                field.text = card.viewModel.content
                                field.cursorPosition = field.length
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            AbstractButton {
                id: add
                objectName: "addScreenshotButton"
                enabled: card.viewModel && card.viewModel.canAttach
                Accessible.role: Accessible.Button
                Accessible.name: text
                text: card.viewModel ? card.viewModel.attachText : ""
                implicitHeight: 36
                implicitWidth: addRow.implicitWidth + 20
                onClicked: card.viewModel.addScreenshot()
                background: Rectangle {
                    radius: 8
                    color: add.enabled ? AppTheme.blue50 : AppTheme.gray100
                }
                contentItem: Item {
                    Row {
                        id: addRow
                        anchors.centerIn: parent
                        spacing: 6
                        FeedbackIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "image"
                            size: 18
                            color: add.enabled ? AppTheme.primary : AppTheme.gray400
                        }
                        PlainLabel {
                            objectName: "addScreenshotText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: add.text
                            font.pixelSize: 14
                            color: add.enabled ? AppTheme.primary : AppTheme.gray400
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            PlainLabel {
                objectName: "imageCounter"
                text: card.viewModel ? card.viewModel.counterText : ""
                font.pixelSize: 13
                color: AppTheme.gray500
            }
        }

        Flow {
            objectName: "thumbnails"
            Layout.fillWidth: true
            visible: card.viewModel && card.viewModel.hasImages
            spacing: 10
            Repeater {
                model: card.viewModel ? card.viewModel.images : null
                FeedbackThumb {
                    required property int index
                    required property url source
                    required property bool uploading
                    objectName: "thumb" + index
                    picture: source
                    busy: uploading
                    onRemove: card.viewModel.removeImage(index)
                }
            }
        }
    }
}
