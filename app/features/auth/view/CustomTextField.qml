import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// An account form field: a leading icon, optional hidden text with an eye
// toggle, and the error text of the last validation under it.
ColumnLayout {
    id: root
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias inputMethodHints: input.inputMethodHints
    property string iconName
    property bool isPassword: false
    property string errorText
    property bool obscure: true
    readonly property bool focused: input.activeFocus
    signal textEdited()

    spacing: 4

    Item {
        Layout.fillWidth: true
        implicitHeight: 54
        scale: root.focused ? 1.02 : 1.0
        Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        // The soft blue shadow while focused.
        Rectangle {
            anchors.fill: frame
            anchors.margins: -3
            radius: frame.radius + 3
            color: AppTheme.blue600
            opacity: root.focused ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }

        Rectangle {
            id: frame
            anchors.fill: parent
            radius: 12
            color: root.focused ? "white" : AppTheme.slate50
            border.width: root.errorText.length > 0 || root.focused ? 2 : 1
            border.color: root.errorText.length > 0 ? AppTheme.red600 : (root.focused ? AppTheme.blue600 : AppTheme.gray300)
            Behavior on color { ColorAnimation { duration: 200 } }
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: root.isPassword ? 4 : 14
            spacing: 10

            GlyphIcon {
                name: root.iconName
                size: 22
                color: root.focused ? AppTheme.blue600 : AppTheme.gray400
                Behavior on color { ColorAnimation { duration: 200 } }
            }

            TextField {
                id: input
                objectName: root.objectName.length > 0 ? root.objectName + "Input" : ""
                Layout.fillWidth: true
                Layout.fillHeight: true
                echoMode: root.isPassword && root.obscure ? TextInput.Password : TextInput.Normal
                font.pixelSize: 16
                font.weight: Font.Medium
                color: AppTheme.gray900
                placeholderTextColor: AppTheme.gray400
                background: null
                leftPadding: 0
                rightPadding: 0
                verticalAlignment: TextInput.AlignVCenter
                selectByMouse: true
                Accessible.name: placeholderText
                onTextEdited: root.textEdited()
            }

            ToolButton {
                visible: root.isPassword
                objectName: root.objectName.length > 0 ? root.objectName + "Eye" : ""
                Accessible.name: root.obscure ? "显示密码" : "隐藏密码"
                onClicked: root.obscure = !root.obscure
                contentItem: GlyphIcon {
                    name: root.obscure ? "eye" : "eyeOff"
                    size: 22
                    color: AppTheme.gray400
                    rotation: root.obscure ? 0 : 180
                    opacity: 1
                    Behavior on rotation { NumberAnimation { duration: 200 } }
                }
            }
        }
    }

    Text {
        objectName: root.objectName.length > 0 ? root.objectName + "Error" : ""
        visible: root.errorText.length > 0
        Layout.leftMargin: 14
        text: root.errorText
        color: AppTheme.red600
        font.pixelSize: 12
    }
}
