import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// One region list: a spinner while it first loads, "加载失败" with "重试",
// nothing when empty, else the heading and the rows.
ColumnLayout {
    id: section
    property string heading
    property int sectionState: NodeSelectionViewModel.Loading
    property var regions
    signal picked(int row)
    signal retry()

    spacing: 8
    visible: sectionState !== NodeSelectionViewModel.Empty

    BusyIndicator {
        objectName: "sectionSpinner"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        visible: section.sectionState === NodeSelectionViewModel.Loading
        running: visible
    }

    ColumnLayout {
        objectName: "sectionError"
        Layout.alignment: Qt.AlignHCenter
        visible: section.sectionState === NodeSelectionViewModel.Error
        spacing: 6
        LineIcon { Layout.alignment: Qt.AlignHCenter; name: "cloud_off"; color: AppTheme.gray400; size: 36 }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "加载失败"
            font.pixelSize: 14
            color: AppTheme.gray500
        }
        Button {
            objectName: "sectionRetry"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            text: "重试"
            icon.width: 0
            onClicked: section.retry()
            background: Rectangle {
                implicitWidth: 96
                implicitHeight: 36
                radius: 18
                color: "transparent"
                border.color: AppTheme.primary
            }
            contentItem: Row {
                spacing: 4
                LineIcon { anchors.verticalCenter: parent.verticalCenter; name: "refresh"; color: AppTheme.primary; size: 16 }
                Label { anchors.verticalCenter: parent.verticalCenter; text: "重试"; color: AppTheme.primary; font.pixelSize: 14 }
            }
        }
    }

    PlainLabel {
        objectName: "sectionHeading"
        Layout.fillWidth: true
        visible: section.sectionState === NodeSelectionViewModel.Loaded
        text: section.heading
        wrapMode: Text.Wrap
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: AppTheme.gray700
    }

    Repeater {
        model: section.sectionState === NodeSelectionViewModel.Loaded ? section.regions : null
        RegionItem {
            required property int index
            Layout.fillWidth: true
            onClicked: section.picked(index)
        }
    }
}
