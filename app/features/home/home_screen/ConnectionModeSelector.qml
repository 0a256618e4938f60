import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "连接模式": the fast and the secure card; the selected one is blue.
Rectangle {
    id: selector
    objectName: "modeSelector"
    property int mode: 0
    property bool fastSelectable: false
    property bool secureSelectable: false
    signal modePressed(int mode)

    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: "white"
    border.color: AppTheme.gray100

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10
        Label {
            text: "连接模式"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: AppTheme.gray900
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            ModeCard {
                objectName: "modeFast"
                Layout.fillWidth: true
                title: "极速模式"
                subtitle: "优化游戏和视频延迟"
                iconName: "flash"
                selected: selector.mode === 0
                selectable: selector.fastSelectable
                onClicked: selector.modePressed(0)
            }
            ModeCard {
                objectName: "modeSecure"
                Layout.fillWidth: true
                title: "安全模式"
                subtitle: "加强数据加密保护"
                iconName: "shield"
                selected: selector.mode === 1
                selectable: selector.secureSelectable
                onClicked: selector.modePressed(1)
            }
        }
    }
}
