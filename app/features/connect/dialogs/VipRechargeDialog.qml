import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The chosen line needs a membership: a header band with a crown, the
// server's message, three privileges, "立即充值" (answer 0) and "稍后再说"
// (answer 1; the close button answers the same).
DialogBase {
    id: dialog
    objectName: "vipRechargeDialog"
    padding: 0
    width: Math.min(parent ? parent.width - 48 : 340, 340)

    readonly property color amber: AppTheme.amber500
    readonly property color amberDark: AppTheme.amber700
    readonly property color amberLight: AppTheme.amber100

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 88
            radius: AppTheme.cardRadius
            color: dialog.amber
            // Square lower corners under the rounded band.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: AppTheme.cardRadius
                color: dialog.amber
            }
            RowLayout {
                anchors.centerIn: parent
                spacing: 8
                LineIcon { name: "crown"; color: "white"; size: 28 }
                Label {
                    objectName: "vipRechargeTitle"
                    text: dialog.title
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
            }
            ToolButton {
                objectName: "vipRechargeClose"
                anchors.top: parent.top
                anchors.right: parent.right
                Accessible.name: "关闭"
                contentItem: LineIcon { name: "close"; color: "white"; size: 20 }
                onClicked: dialog.answer(1)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 14

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: notice.implicitHeight + 24
                radius: 10
                color: dialog.amberLight
                border.color: AppTheme.amber200
                RowLayout {
                    id: notice
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    LineIcon {
                        Layout.alignment: Qt.AlignTop
                        name: "info"
                        color: dialog.amberDark
                        size: 20
                    }
                    PlainLabel {
                        objectName: "vipRechargeMessage"
                        Layout.fillWidth: true
                        text: dialog.message
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: dialog.amberDark
                    }
                }
            }

            Repeater {
                model: [
                    { icon: "speed", title: "高速连接", line: "享受高速稳定的网络连接" },
                    { icon: "globe", title: "全球节点", line: "访问全球节点资源" },
                    { icon: "devices", title: "多设备支持", line: "支持多台设备同时在线" }
                ]
                RowLayout {
                    required property var modelData
                    required property int index
                    objectName: "vipPrivilege" + index
                    Layout.fillWidth: true
                    spacing: 12
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 20
                        color: dialog.amberLight
                        DialogGlyph {
                            anchors.centerIn: parent
                            visible: modelData.icon !== "globe"
                            name: modelData.icon
                            color: dialog.amber
                        }
                        LineIcon {
                            anchors.centerIn: parent
                            visible: modelData.icon === "globe"
                            name: "globe"
                            color: dialog.amber
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            text: modelData.title
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: AppTheme.onSurface
                        }
                        Label {
                            Layout.fillWidth: true
                            text: modelData.line
                            font.pixelSize: 13
                            color: AppTheme.gray500
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }

            AbstractButton {
                id: recharge
                objectName: "vipRechargeNow"
                Layout.fillWidth: true
                Layout.topMargin: 6
                implicitHeight: 48
                text: dialog.actions.length > 0 ? dialog.actions[0] : ""
                Accessible.role: Accessible.Button
                Accessible.name: text
                background: Rectangle {
                    radius: AppTheme.buttonRadius
                    color: recharge.down ? dialog.amberDark : dialog.amber
                }
                contentItem: Label {
                    text: recharge.text
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: dialog.answer(0)
            }
            Button {
                objectName: "vipRechargeLater"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: dialog.actions.length > 1 ? dialog.actions[1] : ""
                onClicked: dialog.answer(1)
            }
        }
    }
}
