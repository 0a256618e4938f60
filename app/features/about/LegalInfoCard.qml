import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "法律信息": the user agreement and the privacy policy, each with "查看".
Rectangle {
    id: card
    signal openAgreement()
    signal openPrivacy()

    objectName: "legalInfoCard"
    implicitHeight: column.implicitHeight + 40
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 8

        Label {
            text: "法律信息"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }
        Repeater {
            model: [{"name": "用户协议", "key": "agreement"}, {"name": "隐私政策", "key": "privacy"}]
            RowLayout {
                id: row
                required property var modelData
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: row.modelData.name
                    font.pixelSize: 15
                    color: AppTheme.onSurface
                }
                Button {
                    objectName: row.modelData.key + "View"
                    flat: true
                    text: "查看"
                    Accessible.name: "查看" + row.modelData.name
                    onClicked: row.modelData.key === "agreement" ? card.openAgreement() : card.openPrivacy()
                }
            }
        }
    }
}
