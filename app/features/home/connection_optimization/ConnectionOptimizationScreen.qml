import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// Tips for keeping the connection stable. Nothing here reads or changes a
// setting: the items only answer a press with press feedback.
Rectangle {
    id: page
    objectName: "connectionOptimizationScreen"
    color: "white"

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: "优化连接稳定性"
        showBack: true
    }

    Flickable {
        objectName: "optimizationBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 16
            y: 16
            width: page.width - 32
            spacing: 12

            Rectangle {
                objectName: "optimizationTip"
                Layout.fillWidth: true
                implicitHeight: tip.implicitHeight + 32
                radius: AppTheme.cardRadius
                color: AppTheme.blue50
                border.color: AppTheme.blue200
                ColumnLayout {
                    id: tip
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 8
                    RowLayout {
                        spacing: 8
                        OptimizationIcon { name: "lightbulb"; color: AppTheme.amber500 }
                        Label {
                            text: "优化提示"
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: AppTheme.blue900
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "为了保证VPN连接的稳定性，建议您完成以下设置。这些设置可以防止应用被系统后台限制，减少断开连接的情况。"
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        lineHeight: 1.3
                        color: AppTheme.blue800
                    }
                }
            }

            Repeater {
                model: [
                    { icon: "battery_charging", title: "忽略电池优化", line: "允许应用在后台持续运行，避免被系统限制" },
                    { icon: "lock", title: "锁定后台运行", line: "防止应用被系统自动清理" },
                    { icon: "notifications_active", title: "开启通知权限", line: "及时接收连接状态和重要消息" },
                    { icon: "toggle_on", title: "允许后台运行", line: "保持VPN连接稳定，不被系统强制停止" },
                    { icon: "autorenew", title: "允许自启动", line: "设备重启后自动恢复连接" }
                ]
                // A press shows feedback and does nothing else.
                ItemDelegate {
                    id: item
                    required property var modelData
                    required property int index
                    objectName: "optimizationItem" + index
                    Layout.fillWidth: true
                    padding: 14
                    Accessible.name: modelData.title + "，" + modelData.line
                    background: Rectangle {
                        radius: AppTheme.cardRadius
                        color: item.down ? AppTheme.slate100 : "white"
                        border.color: AppTheme.gray200
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 10
                            color: AppTheme.blue50
                            OptimizationIcon {
                                anchors.centerIn: parent
                                name: item.modelData.icon
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                text: item.modelData.title
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: AppTheme.onSurface
                            }
                            Label {
                                Layout.fillWidth: true
                                text: item.modelData.line
                                font.pixelSize: 13
                                color: AppTheme.gray500
                                wrapMode: Text.Wrap
                            }
                        }
                        OptimizationIcon {
                            name: "chevron_right"
                            color: AppTheme.gray400
                            size: 20
                        }
                    }
                }
            }
        }
    }
}
