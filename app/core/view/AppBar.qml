import QtQuick
import QtQuick.Controls
import Kestrel

// A page's top bar: white, centred title, a back arrow while a page lies
// underneath. `trailing` holds an optional item at the right (a text button).
Rectangle {
    id: bar
    property string title
    property bool showBack: Router.canPop
    property alias trailing: trailingSlot.data
    signal backClicked()

    implicitHeight: AppTheme.appBarHeight
    color: AppTheme.appBarBackground

    ToolButton {
        id: back
        objectName: "appBarBack"
        visible: bar.showBack
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: "返回"
        onClicked: bar.backClicked()
        width: 48
        height: 48
        padding: 0
        contentItem: Item {
            Canvas {
                anchors.centerIn: parent
                width: 24
                height: 24
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = AppTheme.onSurface
                    ctx.lineWidth = 2
                    ctx.lineCap = "round"
                    ctx.lineJoin = "round"
                    ctx.beginPath()
                    ctx.moveTo(15, 5)
                    ctx.lineTo(8, 12)
                    ctx.lineTo(15, 19)
                    ctx.stroke()
                }
            }
        }
    }

    PlainLabel {
        objectName: "appBarTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * 56)
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        text: bar.title
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.appBarTitleSize
        font.weight: AppTheme.appBarTitleWeight
    }

    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }

    onBackClicked: Router.pop()
}
