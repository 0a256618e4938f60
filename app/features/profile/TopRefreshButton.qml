import QtQuick
import QtQuick.Controls
import Kestrel

// The header's refresh button: a small spinner while its refresh runs,
// during which taps do nothing.
AbstractButton {
    id: button
    property bool busy: false
    signal activated()

    implicitWidth: 40
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: busy ? "正在刷新" : "刷新"
    onClicked: if (!busy) activated()

    background: Rectangle {
        radius: width / 2
        color: button.pressed ? AppTheme.gray200 : "transparent"
    }
    contentItem: Item {
        ProfileIcon {
            objectName: "refreshIcon"
            anchors.centerIn: parent
            visible: !button.busy
            name: "refresh"
            size: 22
            color: AppTheme.gray600
        }
        BusyIndicator {
            objectName: "refreshSpinner"
            anchors.centerIn: parent
            width: 24
            height: 24
            running: button.busy
            visible: running
        }
    }
}
