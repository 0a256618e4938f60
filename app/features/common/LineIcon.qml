import QtQuick
import Kestrel

// The app's small icons, drawn on a 24-unit grid in one colour. `name`
// picks the drawing; an unknown name draws nothing.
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

    function bolt(ctx) {
        ctx.beginPath()
        ctx.moveTo(13.5, 2); ctx.lineTo(5, 13.5); ctx.lineTo(11, 13.5)
        ctx.lineTo(10, 22); ctx.lineTo(19, 10); ctx.lineTo(13, 10); ctx.lineTo(13.5, 2)
        ctx.closePath(); ctx.fill()
    }
    function arrowArc(ctx, start, end, tipX, tipY, dir) {
        ctx.beginPath(); ctx.arc(12, 12, 7.5, start, end, false); ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(tipX - 3.2 * dir, tipY - 1.5); ctx.lineTo(tipX, tipY); ctx.lineTo(tipX + 0.8 * dir, tipY - 3.8)
        ctx.stroke()
    }
    function star(ctx, cx, cy, r) {
        ctx.beginPath()
        ctx.moveTo(cx, cy - r)
        ctx.quadraticCurveTo(cx + r * 0.18, cy - r * 0.18, cx + r, cy)
        ctx.quadraticCurveTo(cx + r * 0.18, cy + r * 0.18, cx, cy + r)
        ctx.quadraticCurveTo(cx - r * 0.18, cy + r * 0.18, cx - r, cy)
        ctx.quadraticCurveTo(cx - r * 0.18, cy - r * 0.18, cx, cy - r)
        ctx.closePath(); ctx.fill()
    }
    function slash(ctx) {
        ctx.beginPath(); ctx.moveTo(3.5, 3.5); ctx.lineTo(20.5, 20.5); ctx.stroke()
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
        case "flash":
            bolt(ctx)
            break
        case "flash_auto":
            ctx.beginPath(); ctx.arc(12, 12, 10, 0, 2 * Math.PI); ctx.stroke()
            ctx.translate(3, 2.6); ctx.scale(0.75, 0.78); bolt(ctx)
            break
        case "power_off":
            ctx.beginPath(); ctx.arc(12, 13, 7.5, -Math.PI / 2 + 0.75, 3 * Math.PI / 2 - 0.75, false); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 3); ctx.lineTo(12, 11.5); ctx.stroke()
            break
        case "sync":
        case "sync_disabled":
            arrowArc(ctx, Math.PI * 1.05, Math.PI * 1.85, 18.2, 7.6, 1)
            arrowArc(ctx, Math.PI * 0.05, Math.PI * 0.85, 5.8, 16.4, -1)
            if (icon.name === "sync_disabled") slash(ctx)
            break
        case "refresh":
            ctx.beginPath(); ctx.arc(12, 12, 7.5, Math.PI * 0.15, Math.PI * 1.75, false); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(19.5, 4); ctx.lineTo(19.5, 8.5); ctx.lineTo(15, 8.5); ctx.stroke()
            break
        case "shield":
            ctx.beginPath()
            ctx.moveTo(12, 2.5); ctx.lineTo(20, 5.5); ctx.lineTo(20, 11)
            ctx.bezierCurveTo(20, 16, 16.5, 20, 12, 21.5)
            ctx.bezierCurveTo(7.5, 20, 4, 16, 4, 11)
            ctx.lineTo(4, 5.5); ctx.closePath(); ctx.fill()
            break
        case "bell":
            ctx.beginPath()
            ctx.moveTo(12, 3.5)
            ctx.bezierCurveTo(8.2, 3.5, 6.5, 6.5, 6.5, 10)
            ctx.lineTo(6.5, 15); ctx.lineTo(4.5, 17.5); ctx.lineTo(19.5, 17.5); ctx.lineTo(17.5, 15); ctx.lineTo(17.5, 10)
            ctx.bezierCurveTo(17.5, 6.5, 15.8, 3.5, 12, 3.5)
            ctx.closePath(); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(10, 20.5); ctx.lineTo(14, 20.5); ctx.stroke()
            break
        case "sparkle":
            star(ctx, 10, 13, 7.5)
            star(ctx, 18.5, 5.5, 3.5)
            star(ctx, 19, 18, 2.5)
            break
        case "chevron_right":
            ctx.beginPath(); ctx.moveTo(9, 5); ctx.lineTo(16, 12); ctx.lineTo(9, 19); ctx.stroke()
            break
        case "arrow_forward":
            ctx.beginPath(); ctx.moveTo(4, 12); ctx.lineTo(19, 12); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(13, 6); ctx.lineTo(19, 12); ctx.lineTo(13, 18); ctx.stroke()
            break
        case "megaphone":
            ctx.beginPath()
            ctx.moveTo(3.5, 9.5); ctx.lineTo(8, 9.5); ctx.lineTo(17, 4.5); ctx.lineTo(17, 19.5); ctx.lineTo(8, 14.5)
            ctx.lineTo(3.5, 14.5); ctx.closePath(); ctx.fill()
            ctx.beginPath(); ctx.moveTo(8, 15); ctx.lineTo(9.5, 20); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(20, 9.5); ctx.lineTo(20, 14.5); ctx.stroke()
            break
        case "crown":
            ctx.beginPath()
            ctx.moveTo(3, 7); ctx.lineTo(7.5, 11.5); ctx.lineTo(12, 4.5); ctx.lineTo(16.5, 11.5); ctx.lineTo(21, 7)
            ctx.lineTo(19, 17.5); ctx.lineTo(5, 17.5); ctx.closePath(); ctx.fill()
            ctx.fillRect(5, 19, 14, 2)
            break
        case "info":
            ctx.beginPath(); ctx.arc(12, 12, 9.5, 0, 2 * Math.PI); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 11); ctx.lineTo(12, 16.5); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 7.5, 1.2, 0, 2 * Math.PI); ctx.fill()
            break
        case "check":
            ctx.lineWidth = 2.6
            ctx.beginPath(); ctx.moveTo(5, 12.5); ctx.lineTo(10, 17.5); ctx.lineTo(19, 7); ctx.stroke()
            break
        case "close":
            ctx.beginPath(); ctx.moveTo(6, 6); ctx.lineTo(18, 18); ctx.moveTo(18, 6); ctx.lineTo(6, 18); ctx.stroke()
            break
        case "cloud_off":
            ctx.beginPath()
            ctx.moveTo(7, 18.5)
            ctx.bezierCurveTo(3.5, 18.5, 2.5, 14, 5.5, 12.5)
            ctx.bezierCurveTo(5.5, 8, 10.5, 5.5, 13.5, 8)
            ctx.bezierCurveTo(16, 6, 19.5, 8.5, 18.5, 11.5)
            ctx.bezierCurveTo(22, 12, 22, 18.5, 17.5, 18.5)
            ctx.closePath(); ctx.stroke()
            slash(ctx)
            break
        case "globe":
            ctx.beginPath(); ctx.arc(12, 12, 9.5, 0, 2 * Math.PI); ctx.stroke()
            ctx.beginPath(); ctx.ellipse(8, 2.5, 8, 19); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(2.5, 12); ctx.lineTo(21.5, 12); ctx.stroke()
            break
        case "rocket":
            ctx.beginPath()
            ctx.moveTo(12, 2); ctx.bezierCurveTo(16, 5, 16.5, 10, 15.5, 15); ctx.lineTo(8.5, 15)
            ctx.bezierCurveTo(7.5, 10, 8, 5, 12, 2); ctx.closePath(); ctx.fill()
            ctx.beginPath(); ctx.moveTo(8.5, 11); ctx.lineTo(5, 15); ctx.lineTo(5, 18); ctx.lineTo(8.8, 15.5); ctx.fill()
            ctx.beginPath(); ctx.moveTo(15.5, 11); ctx.lineTo(19, 15); ctx.lineTo(19, 18); ctx.lineTo(15.2, 15.5); ctx.fill()
            ctx.beginPath(); ctx.moveTo(10.5, 17); ctx.lineTo(12, 21.5); ctx.lineTo(13.5, 17); ctx.fill()
            break
        }
    }
}
