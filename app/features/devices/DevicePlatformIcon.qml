import QtQuick
import Kestrel

// The platform's outline: a smartphone (android), an iPhone (ios), a laptop
// (macos), a desktop monitor (windows, linux), a phone beside a monitor for
// anything else.
Canvas {
    id: icon
    property string platform: "unknown"
    property color color: AppTheme.primary
    property real size: 28

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onPlatformChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()

    function roundRect(ctx, x, y, w, h, r) {
        ctx.beginPath()
        ctx.moveTo(x + r, y)
        ctx.arcTo(x + w, y, x + w, y + h, r)
        ctx.arcTo(x + w, y + h, x, y + h, r)
        ctx.arcTo(x, y + h, x, y, r)
        ctx.arcTo(x, y, x + w, y, r)
        ctx.closePath()
        ctx.stroke()
    }
    function line(ctx, x1, y1, x2, y2) {
        ctx.beginPath(); ctx.moveTo(x1, y1); ctx.lineTo(x2, y2); ctx.stroke()
    }
    function monitor(ctx, x, y, w, h) {
        roundRect(ctx, x, y, w, h, 1.5)
        line(ctx, x + w / 2, y + h, x + w / 2, y + h + 3)
        line(ctx, x + w / 2 - 4, y + h + 3, x + w / 2 + 4, y + h + 3)
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height) / 24
        ctx.scale(s, s)
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 1.8
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (icon.platform) {
        case "android":
            roundRect(ctx, 6.5, 2.5, 11, 19, 2)
            line(ctx, 10.5, 18.5, 13.5, 18.5)
            break
        case "ios":
            roundRect(ctx, 6.5, 2.5, 11, 19, 3)
            line(ctx, 10.5, 4.8, 13.5, 4.8)
            ctx.beginPath(); ctx.arc(12, 18.3, 0.9, 0, 2 * Math.PI); ctx.fill()
            break
        case "macos":
            roundRect(ctx, 4.5, 5, 15, 10.5, 1.5)
            line(ctx, 2, 18.5, 22, 18.5)
            break
        case "windows":
        case "linux":
            monitor(ctx, 3, 4, 18, 12)
            break
        default:
            monitor(ctx, 2, 4, 13, 9.5)
            roundRect(ctx, 16, 8, 6, 11, 1.2)
            break
        }
    }
}
