import QtQuick
import QtQuick.Layouts
import Kestrel

// The main screen's bottom bar: white, a faint shadow above, three items
// spread evenly.
Rectangle {
    id: bar
    objectName: "bottomBar"
    property int currentIndex: 0
    signal tabClicked(int index)

    height: 65
    color: "white"

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        height: 6
        gradient: Gradient {
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 1.0; color: AppTheme.black6 }
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 0
        Repeater {
            model: [
                { name: "home", label: "主页" },
                { name: "subscription", label: "套餐" },
                { name: "profile", label: "我的" }
            ]
            Item {
                required property int index
                required property var modelData
                Layout.fillWidth: true
                Layout.fillHeight: true
                MainTabItem {
                    objectName: modelData.name + "Tab"
                    anchors.centerIn: parent
                    label: modelData.label
                    iconName: modelData.name
                    selected: bar.currentIndex === index
                    onClicked: bar.tabClicked(index)
                }
            }
        }
    }
}
