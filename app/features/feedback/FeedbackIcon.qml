import QtQuick
import Kestrel

// The small line icons of the feedback and notification pages, on a
// 24-unit grid in one colour; an unknown name draws nothing.
Canvas {
    id: icon
    property string name
    property color color: AppTheme.gray800
    property real size: 24

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function circle(ctx, x, y, r, fill) {
        ctx.beginPath(); ctx.arc(x, y, r, 0, 2 * Math.PI)
        if (fill) ctx.fill(); else ctx.stroke()
    }
    function line(ctx, x1, y1, x2, y2) {
        ctx.beginPath(); ctx.moveTo(x1, y1); ctx.lineTo(x2, y2); ctx.stroke()
    }
    function picture(ctx) {
        ctx.beginPath(); ctx.roundedRect(3.5, 4.5, 17, 15, 2, 2); ctx.stroke()
        circle(ctx, 9, 9.5, 1.6, true)
        ctx.beginPath(); ctx.moveTo(4, 17); ctx.lineTo(9.5, 12.5); ctx.lineTo(13, 15.5); ctx.lineTo(16, 13)
        ctx.lineTo(20, 16.5); ctx.stroke()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height) / 24
        ctx.scale(s, s)
        ctx.fillStyle = icon.color
        ctx.strokeStyle = icon.color
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (icon.name) {
        case "wifi_off":
            ctx.beginPath(); ctx.arc(12, 20, 13, -Math.PI * 0.78, -Math.PI * 0.22, false); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 20, 8.5, -Math.PI * 0.75, -Math.PI * 0.25, false); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 20, 4, -Math.PI * 0.72, -Math.PI * 0.28, false); ctx.stroke()
            circle(ctx, 12, 19.5, 1.3, true)
            line(ctx, 4, 4, 20, 20)
            break
        case "credit_card":
            ctx.beginPath(); ctx.roundedRect(2.5, 5, 19, 14, 2, 2); ctx.stroke()
            ctx.fillRect(2.5, 8.5, 19, 2.5)
            line(ctx, 6, 15.5, 10, 15.5)
            break
        case "keyboard_control":
            circle(ctx, 5.5, 12, 1.8, true); circle(ctx, 12, 12, 1.8, true); circle(ctx, 18.5, 12, 1.8, true)
            break
        case "history":
            ctx.beginPath(); ctx.arc(13, 12, 8, Math.PI * 0.9, Math.PI * 2.75, false); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(2.5, 10); ctx.lineTo(5, 13); ctx.lineTo(7.8, 10.3); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(13, 7.5); ctx.lineTo(13, 12.5); ctx.lineTo(16.5, 14.5); ctx.stroke()
            break
        case "image":
            picture(ctx)
            break
        case "broken_image":
            ctx.beginPath(); ctx.moveTo(3.5, 12); ctx.lineTo(3.5, 4.5); ctx.lineTo(20.5, 4.5); ctx.lineTo(20.5, 10.5)
            ctx.stroke()
            ctx.beginPath(); ctx.moveTo(3.5, 15); ctx.lineTo(3.5, 19.5); ctx.lineTo(20.5, 19.5); ctx.lineTo(20.5, 14)
            ctx.stroke()
            ctx.beginPath(); ctx.moveTo(3.5, 12); ctx.lineTo(8, 15.5); ctx.lineTo(12, 11); ctx.lineTo(16, 15)
            ctx.lineTo(20.5, 10.5); ctx.stroke()
            break
        case "error":
            circle(ctx, 12, 12, 9.5, false)
            line(ctx, 12, 7, 12, 13)
            circle(ctx, 12, 16.5, 1.3, true)
            break
        case "bell_off":
            ctx.beginPath()
            ctx.moveTo(12, 3.5)
            ctx.bezierCurveTo(8.2, 3.5, 6.5, 6.5, 6.5, 10)
            ctx.lineTo(6.5, 15); ctx.lineTo(4.5, 17.5); ctx.lineTo(19.5, 17.5); ctx.lineTo(17.5, 15); ctx.lineTo(17.5, 10)
            ctx.bezierCurveTo(17.5, 6.5, 15.8, 3.5, 12, 3.5)
            ctx.closePath(); ctx.stroke()
            line(ctx, 10, 20.5, 14, 20.5)
            line(ctx, 3.5, 3.5, 20.5, 20.5)
            break
        case "gift":
            ctx.beginPath(); ctx.rect(3.5, 8, 17, 4); ctx.stroke()
            ctx.beginPath(); ctx.rect(5, 12, 14, 8.5); ctx.stroke()
            line(ctx, 12, 8, 12, 20.5)
            ctx.beginPath(); ctx.moveTo(12, 8); ctx.bezierCurveTo(9, 3, 5.5, 5, 8, 8); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 8); ctx.bezierCurveTo(15, 3, 18.5, 5, 16, 8); ctx.stroke()
            break
        case "megaphone":
            ctx.beginPath()
            ctx.moveTo(3.5, 9.5); ctx.lineTo(8, 9.5); ctx.lineTo(17, 4.5); ctx.lineTo(17, 19.5); ctx.lineTo(8, 14.5)
            ctx.lineTo(3.5, 14.5); ctx.closePath(); ctx.fill()
            line(ctx, 8, 15, 9.5, 20)
            line(ctx, 20, 9.5, 20, 14.5)
            break
        case "clock":
            circle(ctx, 12, 12, 9, false)
            ctx.beginPath(); ctx.moveTo(12, 7); ctx.lineTo(12, 12); ctx.lineTo(15.5, 14); ctx.stroke()
            break
        case "refresh":
            ctx.beginPath(); ctx.arc(12, 12, 7.5, Math.PI * 0.15, Math.PI * 1.75, false); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(19.5, 4); ctx.lineTo(19.5, 8.5); ctx.lineTo(15, 8.5); ctx.stroke()
            break
        case "close":
            line(ctx, 6, 6, 18, 18); line(ctx, 18, 6, 6, 18)
            break
        case "back":
            ctx.beginPath(); ctx.moveTo(15, 5); ctx.lineTo(8, 12); ctx.lineTo(15, 19); ctx.stroke()
            break
        }
    }
}
