import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "设备限制": the server's device-limit text, its wait or its failure.
Rectangle {
    id: card
    property bool loading
    property string errorText
    property string text

    objectName: "deviceLimitCard"
    implicitHeight: column.implicitHeight + 32
    radius: AppTheme.cardRadius
    color: AppTheme.blue50
    border.color: AppTheme.blue200

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        RowLayout {
            spacing: 8
            LineIcon {
                name: "info"
                size: 20
                color: AppTheme.primary
            }
            Label {
                text: "设备限制"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppTheme.onSurface
            }
        }
        BusyIndicator {
            objectName: "deviceLimitSpinner"
            visible: card.loading
            running: visible
            implicitWidth: 24
            implicitHeight: 24
        }
        PlainLabel {
            objectName: "deviceLimitError"
            Layout.fillWidth: true
            visible: !card.loading && card.errorText !== ""
            text: card.errorText
            color: AppTheme.red600
            wrapMode: Text.Wrap
            font.pixelSize: 14
        }
        PlainLabel {
            objectName: "deviceLimitText"
            Layout.fillWidth: true
            visible: !card.loading && card.errorText === ""
            text: card.text
            color: AppTheme.slate700
            wrapMode: Text.Wrap
            font.pixelSize: 14
            lineHeight: 1.3
        }
    }
}
