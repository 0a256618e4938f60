import QtQuick
import QtQuick.Controls
import Kestrel

// One plan: its name, the former price struck through, the price, the
// average per day and the saving, on the group's background picture.
AbstractButton {
    id: card
    property bool isSvip: false
    property bool selected: false
    property string planName
    property string breakPrice
    property string price
    property string average
    property string saving
    readonly property color accent: isSvip ? AppTheme.orange500 : AppTheme.indigo600

    implicitHeight: 104
    padding: 0
    // Not checkable: a tap only reports the choice; the page decides it.
    checked: selected
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: planName + " " + price
    Accessible.description: average

    background: Item {
        readonly property string group: card.isSvip ? "svip" : "vip"
        Image {
            anchors.fill: parent
            source: "qrc:/assets/images/bg_" + parent.group + "_subscription_un_select.png"
            smooth: true
        }
        Image {
            objectName: "planCardSelectedPicture"
            anchors.fill: parent
            source: "qrc:/assets/images/bg_" + parent.group + "_subscription_selected.png"
            smooth: true
            opacity: card.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }

    contentItem: Item {
        Label {
            objectName: "planName"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.top: parent.top
            anchors.topMargin: 12
            anchors.right: savingBlock.visible ? savingBlock.left : parent.right
            anchors.rightMargin: 6
            text: card.planName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
        }

        Rectangle {
            id: savingBlock
            objectName: "planSaving"
            visible: card.saving !== ""
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.top: parent.top
            anchors.topMargin: 8
            width: Math.max(36, savingColumn.implicitWidth + 10)
            height: savingColumn.implicitHeight + 6
            radius: 8
            color: card.accent
            Column {
                id: savingColumn
                anchors.centerIn: parent
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "省"
                    font.pixelSize: 10
                    color: "white"
                }
                Label {
                    objectName: "planSavingAmount"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: card.saving
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
        }

        Row {
            id: priceRow
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.top: parent.top
            anchors.topMargin: 38
            spacing: 6
            Label {
                objectName: "planBreakPrice"
                visible: card.breakPrice !== ""
                anchors.baseline: priceText.baseline
                text: card.breakPrice
                font.pixelSize: 12
                font.strikeout: true
                color: AppTheme.slate400
            }
            Label {
                id: priceText
                objectName: "planPrice"
                text: card.price
                font.pixelSize: 24
                font.weight: Font.Bold
                color: card.accent
            }
        }

        Rectangle {
            objectName: "planAverage"
            visible: card.average !== ""
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            width: averageText.implicitWidth + 12
            height: 20
            radius: 10
            color: card.isSvip ? AppTheme.amber200 : AppTheme.blue100
            Label {
                id: averageText
                objectName: "planAverageText"
                anchors.centerIn: parent
                text: card.average
                font.pixelSize: 10
                color: card.isSvip ? AppTheme.amber800 : AppTheme.blue800
            }
        }
    }
}
