import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// The card with the three problem types as tiles.
Rectangle {
    id: card
    property int selected: 0
    property var labels: []
    property var icons: []
    signal picked(int index)

    implicitHeight: content.implicitHeight + 32
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        PlainLabel {
            text: "请选择问题类型"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: card.labels
                AbstractButton {
                    id: tile
                    required property int index
                    required property string modelData
                    readonly property bool active: index === card.selected
                    objectName: "typeTile" + index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 76
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData
                    Accessible.checked: active
                    // The button's own state is what reaches the accessibility bus.
                    checked: active
                    onClicked: card.picked(index)
                    background: Rectangle {
                        radius: 10
                        color: tile.active ? AppTheme.blue50 : AppTheme.surface
                        border.width: tile.active ? 2 : 1
                        border.color: tile.active ? AppTheme.primary : AppTheme.gray300
                    }
                    contentItem: Column {
                        spacing: 6
                        topPadding: 12
                        FeedbackIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: card.icons[tile.index] || ""
                            color: tile.active ? AppTheme.primary : AppTheme.gray500
                        }
                        PlainLabel {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: tile.modelData
                            font.pixelSize: 13
                            font.weight: tile.active ? Font.Bold : Font.Normal
                            color: tile.active ? AppTheme.primary : AppTheme.gray500
                        }
                    }
                }
            }
        }
    }
}
