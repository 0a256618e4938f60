import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// Two equal tabs; the selected one in the primary colour over a 2-pixel line.
Rectangle {
    id: tabs
    property int current: 0
    signal picked(int index)

    implicitHeight: 48
    color: AppTheme.surface

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: ["官方公告", "我的消息"]
            AbstractButton {
                id: tab
                required property int index
                required property string modelData
                readonly property bool active: index === tabs.current
                objectName: "notificationTab" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selected: active
                checked: active
                onClicked: tabs.picked(index)
                contentItem: PlainLabel {
                    text: tab.modelData
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 15
                    font.weight: tab.active ? Font.DemiBold : Font.Normal
                    color: tab.active ? AppTheme.primary : AppTheme.gray500
                }
                background: Item {
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width
                        height: 2
                        visible: tab.active
                        color: AppTheme.primary
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: AppTheme.gray200
        z: -1
    }
}
