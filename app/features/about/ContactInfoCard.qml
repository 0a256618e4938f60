import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "联系我们": customer-service mail, business mail and the official site.
Rectangle {
    id: card
    property string customerEmail
    property string businessEmail
    property string officialSite
    signal copyCustomer()
    signal copyBusiness()
    signal copyOfficial()
    signal openOfficial()

    objectName: "contactInfoCard"
    implicitHeight: column.implicitHeight + 40
    radius: AppTheme.cardRadius
    color: AppTheme.surface

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 16

        Label {
            text: "联系我们"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }
        ContactEntry {
            objectName: "customerEmail"
            Layout.fillWidth: true
            symbol: "mail"
            label: "客服邮箱(自动回复最新官网地址)"
            value: card.customerEmail
            onCopyClicked: card.copyCustomer()
        }
        ContactEntry {
            objectName: "businessEmail"
            Layout.fillWidth: true
            symbol: "business"
            label: "商务合作"
            value: card.businessEmail
            onCopyClicked: card.copyBusiness()
        }
        ContactEntry {
            objectName: "officialSite"
            Layout.fillWidth: true
            symbol: "globe"
            label: "官方网站"
            value: card.officialSite
            link: true
            onCopyClicked: card.copyOfficial()
            onValueClicked: card.openOfficial()
        }
    }
}
