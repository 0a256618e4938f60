import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kestrel

// The floating invite button: a 56-unit gradient circle with a gift symbol,
// centred in an 80-unit square, with two ripple rings behind it. The view
// model decides when the rings start.
Item {
    id: root
    objectName: "inviteButton"
    width: 80
    height: 80

    InviteButtonViewModel {
        id: vm
        objectName: "inviteButtonViewModel"
        shown: root.visible && root.Window.window !== null && root.Window.window.visible
        onRingStarted: ring => (ring === 0 ? ring0 : ring1).start()
    }

    InviteRing { id: ring0; anchors.centerIn: parent }
    InviteRing { id: ring1; anchors.centerIn: parent }

    AbstractButton {
        id: button
        objectName: "inviteButtonCircle"
        anchors.centerIn: parent
        width: 56
        height: 56
        Accessible.role: Accessible.Button
        Accessible.name: "邀请好友"
        text: "邀请好友"
        onClicked: vm.open()

        background: Canvas {
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const g = ctx.createLinearGradient(0, 0, width, height)
                g.addColorStop(0, AppTheme.blue500)
                g.addColorStop(1, AppTheme.blue600)
                ctx.fillStyle = g
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2, 0, 2 * Math.PI)
                ctx.fill()
            }
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: 28
                height: 28
                sourceSize: Qt.size(56, 56)
                source: "qrc:/assets/images/gift.png"
            }
        }
    }
}
