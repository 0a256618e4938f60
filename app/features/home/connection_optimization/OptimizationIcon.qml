import QtQuick
import Kestrel

// Icons of the connection-optimisation page, on a 24-unit grid in one colour.
Canvas {
    id: icon
    property string name
    property color color: AppTheme.blue600
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (icon.name) {
        case "lightbulb":
            ctx.beginPath(); ctx.arc(12, 9.5, 6, Math.PI * 0.8, Math.PI * 2.2); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(8.5, 14); ctx.lineTo(9.5, 17); ctx.lineTo(14.5, 17); ctx.lineTo(15.5, 14); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(10, 20.5); ctx.lineTo(14, 20.5); ctx.stroke()
            break
        case "battery_charging":
            ctx.strokeRect(7, 4, 10, 17.5)
            ctx.fillRect(10, 2, 4, 2)
            ctx.beginPath(); ctx.moveTo(13, 7.5); ctx.lineTo(9.5, 13); ctx.lineTo(12.5, 13); ctx.lineTo(11, 18)
            ctx.lineTo(14.5, 12); ctx.lineTo(11.5, 12); ctx.closePath(); ctx.fill()
            break
        case "lock":
            ctx.strokeRect(5, 10.5, 14, 10.5)
            ctx.beginPath(); ctx.arc(12, 10.5, 4.5, Math.PI, 0); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 15.5, 1.5, 0, 2 * Math.PI); ctx.fill()
            break
        case "notifications_active":
            ctx.beginPath()
            ctx.moveTo(6, 17); ctx.lineTo(6, 11); ctx.bezierCurveTo(6, 7, 9, 5, 12, 5)
            ctx.bezierCurveTo(15, 5, 18, 7, 18, 11); ctx.lineTo(18, 17); ctx.closePath(); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(4.5, 17); ctx.lineTo(19.5, 17); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 19.5, 1.8, 0, Math.PI); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 11, 10, Math.PI * 1.15, Math.PI * 1.3); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 11, 10, Math.PI * 1.7, Math.PI * 1.85); ctx.stroke()
            break
        case "toggle_on":
            ctx.beginPath(); ctx.arc(8, 12, 5, Math.PI * 0.5, Math.PI * 1.5); ctx.lineTo(16, 7)
            ctx.arc(16, 12, 5, Math.PI * 1.5, Math.PI * 0.5); ctx.closePath(); ctx.stroke()
            ctx.beginPath(); ctx.arc(16, 12, 3, 0, 2 * Math.PI); ctx.fill()
            break
        case "autorenew":
            ctx.beginPath(); ctx.arc(12, 12, 7.5, Math.PI * 1.1, Math.PI * 1.9); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(18.5, 4.5); ctx.lineTo(19, 8.5); ctx.lineTo(15, 8.5); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 12, 7.5, Math.PI * 0.1, Math.PI * 0.9); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(5.5, 19.5); ctx.lineTo(5, 15.5); ctx.lineTo(9, 15.5); ctx.stroke()
            break
        case "chevron_right":
            ctx.beginPath(); ctx.moveTo(9, 5); ctx.lineTo(16, 12); ctx.lineTo(9, 19); ctx.stroke()
            break
        }
    }
}
