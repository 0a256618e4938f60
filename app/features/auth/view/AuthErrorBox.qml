import QtQuick
import QtQuick.Layouts
import Kestrel

// A lasting error under the form: light red with an error icon.
Rectangle {
    id: box
    property string text
    objectName: "authErrorBox"
    visible: text.length > 0
    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: AppTheme.red50
    border.color: AppTheme.red200
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8
        GlyphIcon { name: "error"; color: AppTheme.red600; size: 20; Layout.alignment: Qt.AlignTop }
        PlainLabel {
            objectName: "authErrorText"
            Layout.fillWidth: true
            text: box.text
            color: AppTheme.red700
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
    }
}
