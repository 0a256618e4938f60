import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One bulletin: a blue header band with a megaphone, the title, the content
// as selectable plain text (scrolling past 360 pixels) and "知道了".
DialogBase {
    id: dialog
    objectName: "bulletinDialog"
    property bool hasContent: true
    padding: 0
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    contentItem: ColumnLayout {
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            radius: AppTheme.cardRadius
            color: AppTheme.blue500
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
            LineIcon {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                name: "megaphone"
                color: "white"
                size: 26
            }
            ToolButton {
                objectName: "bulletinDialogClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: "关闭"
                onClicked: dialog.answer(-1)
                contentItem: LineIcon { name: "close"; color: "white"; size: 20 }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 14
            PlainLabel {
                objectName: "bulletinDialogTitle"
                Layout.fillWidth: true
                text: dialog.title
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: AppTheme.gray900
            }
            Flickable {
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(content.implicitHeight, 360)
                contentHeight: content.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                TextEdit {
                    id: content
                    objectName: "bulletinDialogContent"
                    width: parent.width
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    text: dialog.message
                    font.pixelSize: 15
                    color: dialog.hasContent ? AppTheme.gray700 : AppTheme.gray400
                }
            }
            AppButton {
                objectName: "bulletinDialogOk"
                Layout.fillWidth: true
                text: "知道了"
                onClicked: dialog.answer(0)
            }
        }
    }
}
