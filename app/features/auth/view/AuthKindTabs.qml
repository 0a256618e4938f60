import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The two kinds of account, phone first; the selected tab is white with
// blue text.
Rectangle {
    id: tabs
    property int currentKind: 0
    signal kindSelected(int kind)

    implicitHeight: 46
    radius: 12
    color: AppTheme.slate150

    RowLayout {
        anchors.fill: parent
        anchors.margins: 4
        spacing: 4
        Repeater {
            model: [{ label: "手机号", icon: "phone" }, { label: "邮箱", icon: "email" }]
            delegate: AbstractButton {
                id: tab
                required property var modelData
                required property int index
                objectName: index === 0 ? "kindTabPhone" : "kindTabEmail"
                readonly property bool selected: tabs.currentKind === index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData.label
                checkable: false
                // The button's own state is what reaches the accessibility bus.
                checked: selected
                Accessible.selected: selected
                onClicked: tabs.kindSelected(index)
                background: Rectangle {
                    radius: 9
                    color: tab.selected ? "white" : "transparent"
                    Behavior on color { ColorAnimation { duration: 200 } }
                }
                contentItem: Item {
                  Row {
                    spacing: 6
                    anchors.centerIn: parent
                    GlyphIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: tab.modelData.icon
                        size: 18
                        color: tab.selected ? AppTheme.blue600 : AppTheme.gray500
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tab.modelData.label
                        font.pixelSize: 15
                        font.weight: tab.selected ? Font.DemiBold : Font.Normal
                        color: tab.selected ? AppTheme.blue600 : AppTheme.gray500
                    }
                  }
                }
            }
        }
    }
}
