import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// A new version: its number, what changed, and "立即更新". A forced update
// has no close button and ignores taps outside.
DialogBase {
    id: dialog
    objectName: "updateDialog"
    property bool forceUpdate: false
    property string versionText
    property string changelog
    property string downloadUrl

    width: parent ? parent.width - 64 : 331
    height: Math.min(implicitHeight, parent ? parent.height * 0.65 : implicitHeight)
    padding: 0

    UpdateDialogViewModel {
        id: vm
        downloadUrl: dialog.downloadUrl
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            objectName: "updateHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            clip: true
            // One gradient for the whole header: rounded upper corners, and
            // square lower ones because the rounded shape reaches past the
            // bottom edge and is cut there.
            Rectangle {
                width: parent.width
                height: parent.height + radius
                radius: AppTheme.cardRadius
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: AppTheme.blue500 }
                    GradientStop { position: 1; color: AppTheme.blue600 }
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 56
                height: 56
                radius: 28
                color: Qt.rgba(1, 1, 1, 0.2)
                LineIcon {
                    anchors.centerIn: parent
                    name: "rocket"
                    color: "white"
                    size: 32
                }
            }
            ToolButton {
                objectName: "updateClose"
                visible: !dialog.forceUpdate
                anchors.top: parent.top
                anchors.right: parent.right
                Accessible.name: "关闭"
                onClicked: dialog.answer(-1)
                contentItem: LineIcon { name: "close"; color: "white"; size: 20 }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            spacing: 12

            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "发现新版本"
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: AppTheme.gray900
            }
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: versionLabel.implicitWidth + 20
                implicitHeight: versionLabel.implicitHeight + 8
                radius: height / 2
                color: AppTheme.blue100
                PlainLabel {
                    id: versionLabel
                    objectName: "updateVersion"
                    anchors.centerIn: parent
                    text: dialog.versionText
                    color: AppTheme.blue600
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            Rectangle {
                objectName: "updateChangelogBox"
                visible: dialog.changelog.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: Math.min(changelogText.implicitHeight + 44, 220)
                Layout.minimumHeight: 60
                radius: 12
                color: AppTheme.gray100
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    Label {
                        text: "更新内容"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppTheme.gray700
                    }
                    Flickable {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        contentHeight: changelogText.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        ScrollBar.vertical: ScrollBar {}
                        PlainLabel {
                            id: changelogText
                            objectName: "updateChangelog"
                            width: parent.width
                            text: dialog.changelog
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: AppTheme.gray600
                            lineHeight: 1.3
                        }
                    }
                }
            }
            AppButton {
                objectName: "updateNow"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: "立即更新"
                onClicked: vm.openDownload()
            }
        }
    }
}
