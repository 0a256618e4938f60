import QtQuick
import QtQuick.Controls
import Kestrel

// The membership reminder's page (amber): crown, fixed title, the expiry
// line and "续费". The page itself takes no presses.
Item {
    id: page
    objectName: "bulletinRenewalPage"
    property string subtitle
    signal renew()

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 8
        color: AppTheme.amber50
    }
    Rectangle {
        id: crown
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        radius: 8
        color: AppTheme.amber100
        LineIcon { anchors.centerIn: parent; name: "crown"; color: AppTheme.amber600; size: 18 }
    }
    Column {
        anchors.left: crown.right
        anchors.leftMargin: 10
        anchors.right: renewButton.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Label {
            width: parent.width
            text: "VIP到期提醒"
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: AppTheme.amber800
        }
        PlainLabel {
            objectName: "renewalText"
            width: parent.width
            text: page.subtitle
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: AppTheme.amber700
        }
    }
    Button {
        id: renewButton
        objectName: "bulletinRenew"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        height: 30
        topInset: 0
        bottomInset: 0
        leftPadding: 14
        rightPadding: 14
        text: "续费"
        onClicked: page.renew()
        contentItem: Label {
            text: "续费"
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 15
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppTheme.amber500 }
                GradientStop { position: 1; color: AppTheme.amber600 }
            }
        }
    }
}
