import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One way to reach us: a symbol, a label, the value and "复制". A link
// value is blue and underlined and opens when tapped.
RowLayout {
    id: entry
    property string symbol
    property string label
    property string value
    property bool link: false
    signal copyClicked()
    signal valueClicked()

    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 36
        implicitHeight: 36
        radius: 10
        color: AppTheme.blue50
        ContactSymbol {
            anchors.centerIn: parent
            name: entry.symbol
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: entry.label
            font.pixelSize: 13
            color: AppTheme.slate500
            wrapMode: Text.Wrap
        }
        PlainLabel {
            objectName: entry.objectName + "Value"
            Layout.fillWidth: true
            text: entry.value
            font.pixelSize: 15
            font.underline: entry.link
            color: entry.link ? AppTheme.primary : AppTheme.onSurface
            wrapMode: Text.WrapAnywhere
            Accessible.role: entry.link ? Accessible.Link : Accessible.StaticText
            Accessible.name: text
            MouseArea {
                anchors.fill: parent
                enabled: entry.link
                cursorShape: entry.link ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: entry.valueClicked()
            }
        }
    }
    AbstractButton {
        id: copy
        objectName: entry.objectName + "Copy"
        text: "复制"
        implicitWidth: copyLabel.implicitWidth + 20
        implicitHeight: 28
        Accessible.role: Accessible.Button
        Accessible.name: "复制" + entry.label
        onClicked: entry.copyClicked()
        contentItem: Label {
            id: copyLabel
            text: copy.text
            font.pixelSize: 13
            color: AppTheme.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: height / 2
            color: copy.down ? AppTheme.blue200 : AppTheme.blue50
        }
    }
}
