import QtQuick
import Kestrel

// The processing status of a feedback entry as a small rounded chip.
Rectangle {
    property alias text: label.text
    property color textColor: AppTheme.gray500
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    PlainLabel {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 12
        color: parent.textColor
    }
}
