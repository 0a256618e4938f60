import QtQuick
import QtQuick.Controls
import Kestrel

// The page of a route whose screen is not built yet: its title, in the bar
// and in the middle.
Rectangle {
    id: page
    objectName: "placeholderScreen"
    property string title
    property bool showAppBar: true
    color: AppTheme.background

    AppBar {
        id: bar
        visible: page.showAppBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        title: page.title
    }

    PlainLabel {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: page.title
        font.pixelSize: 22
        font.weight: Font.DemiBold
        color: AppTheme.onSurface
    }
}
