import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "其他设备" and one row per other device; nothing when there is none.
ColumnLayout {
    id: list
    property var model
    property int count
    signal removeClicked(int row)

    objectName: "otherDeviceList"
    visible: count > 0
    spacing: 10

    Label {
        text: "其他设备"
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: AppTheme.slate600
    }
    Repeater {
        model: list.model
        delegate: DeviceItem {
            required property int index
            required name
            required lastSeen
            required platform
            objectName: "deviceItem" + index
            Layout.fillWidth: true
            onRemoveClicked: list.removeClicked(index)
        }
    }
}
