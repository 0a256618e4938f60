import QtQuick
import Kestrel

// The profile tab's line icons on a 24-unit grid, in one colour: gift,
// receipt, play, bell, devices, headset, feedback, update, info, logout,
// delete, chevron, diamond, calendar, check, timer, refresh, error.
Canvas {
    id: icon
    property string name
    property color color: AppTheme.gray700
    property real size: 22

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()

    function line(ctx, pts) {
        ctx.beginPath()
        ctx.moveTo(pts[0], pts[1])
        for (let i = 2; i < pts.length; i += 2) ctx.lineTo(pts[i], pts[i + 1])
        ctx.stroke()
    }
    function rect(ctx, x, y, w, h, r) {
        ctx.beginPath()
        ctx.roundedRect(x, y, w, h, r, r)
        ctx.stroke()
    }
    function circle(ctx, x, y, r) {
        ctx.beginPath()
        ctx.arc(x, y, r, 0, Math.PI * 2, false)
        ctx.stroke()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = width / 24
        ctx.scale(s, s)
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 1.9
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (icon.name) {
        case "gift":
            rect(ctx, 3.5, 8, 17, 4, 1); rect(ctx, 5, 12, 14, 8.5, 1)
            line(ctx, [12, 8, 12, 20.5])
            ctx.beginPath(); ctx.moveTo(12, 8); ctx.bezierCurveTo(9, 2, 5, 5, 8.5, 8); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 8); ctx.bezierCurveTo(15, 2, 19, 5, 15.5, 8); ctx.stroke()
            break
        case "receipt":
            line(ctx, [5, 3, 5, 21, 7.5, 19.5, 10, 21, 12, 19.5, 14, 21, 16.5, 19.5, 19, 21, 19, 3, 5, 3])
            line(ctx, [8.5, 8, 15.5, 8]); line(ctx, [8.5, 12, 15.5, 12]); line(ctx, [8.5, 16, 13, 16])
            break
        case "play":
            circle(ctx, 12, 12, 9)
            ctx.beginPath(); ctx.moveTo(10, 8.5); ctx.lineTo(15.5, 12); ctx.lineTo(10, 15.5); ctx.closePath(); ctx.fill()
            break
        case "bell":
            ctx.beginPath(); ctx.moveTo(6, 16.5); ctx.lineTo(6, 11); ctx.arc(12, 11, 6, Math.PI, 0, false)
            ctx.lineTo(18, 16.5); ctx.stroke()
            line(ctx, [4, 16.5, 20, 16.5]); line(ctx, [10.2, 19.8, 13.8, 19.8])
            break
        case "devices":
            rect(ctx, 2.5, 5, 13, 9.5, 1.5); line(ctx, [6, 18, 12, 18]); line(ctx, [9, 14.5, 9, 18])
            rect(ctx, 16.5, 8, 5, 11, 1.2)
            break
        case "headset":
            ctx.beginPath(); ctx.arc(12, 12.5, 8, Math.PI, 0, false); ctx.stroke()
            rect(ctx, 3.5, 12.5, 3.8, 6, 1.3); rect(ctx, 16.7, 12.5, 3.8, 6, 1.3)
            ctx.beginPath(); ctx.moveTo(18.6, 18.5); ctx.quadraticCurveTo(18, 21.5, 13, 21.2); ctx.stroke()
            break
        case "feedback":
            line(ctx, [4, 4, 20, 4, 20, 16, 9, 16, 4, 20.5, 4, 4])
            line(ctx, [12, 7, 12, 11]); line(ctx, [12, 13.3, 12, 13.4])
            break
        case "update":
            rect(ctx, 6.5, 2.5, 11, 19, 2)
            line(ctx, [12, 7, 12, 14]); line(ctx, [9, 11.3, 12, 14.3, 15, 11.3]); line(ctx, [10.5, 18.5, 13.5, 18.5])
            break
        case "info":
            circle(ctx, 12, 12, 9); line(ctx, [12, 11, 12, 16.5]); line(ctx, [12, 7.8, 12, 7.9])
            break
        case "logout":
            line(ctx, [13, 4, 5, 4, 5, 20, 13, 20]); line(ctx, [10, 12, 20, 12]); line(ctx, [16.5, 8.5, 20, 12, 16.5, 15.5])
            break
        case "delete":
            line(ctx, [4, 6.5, 20, 6.5]); line(ctx, [9.5, 6.5, 9.5, 4, 14.5, 4, 14.5, 6.5])
            line(ctx, [6, 6.5, 7, 20.5, 17, 20.5, 18, 6.5]); line(ctx, [10, 10.5, 10, 16.5]); line(ctx, [14, 10.5, 14, 16.5])
            break
        case "chevron":
            line(ctx, [9, 5.5, 15.5, 12, 9, 18.5])
            break
        case "diamond":
            line(ctx, [6.5, 4, 17.5, 4, 21.5, 9.5, 12, 21, 2.5, 9.5, 6.5, 4])
            line(ctx, [2.5, 9.5, 21.5, 9.5]); line(ctx, [9.5, 4, 8, 9.5, 12, 21, 16, 9.5, 14.5, 4])
            break
        case "calendar":
            rect(ctx, 3.5, 5, 17, 15.5, 2); line(ctx, [3.5, 10, 20.5, 10]); line(ctx, [8, 3, 8, 7]); line(ctx, [16, 3, 16, 7])
            line(ctx, [9, 15, 11, 17, 15, 13])
            break
        case "check":
            circle(ctx, 12, 12, 9); line(ctx, [8, 12.3, 11, 15.3, 16.3, 9.3])
            break
        case "timer":
            circle(ctx, 12, 13.5, 7.5); line(ctx, [12, 13.5, 12, 9.5]); line(ctx, [9.5, 3, 14.5, 3]); line(ctx, [18.5, 6.5, 19.8, 5.2])
            break
        case "refresh":
            ctx.beginPath(); ctx.arc(12, 12, 7.5, -Math.PI * 0.35, Math.PI * 1.45, false); ctx.stroke()
            line(ctx, [14.5, 2.8, 17.8, 5.3, 14.6, 7.9])
            break
        case "error":
            circle(ctx, 12, 12, 9); line(ctx, [12, 7.5, 12, 13]); line(ctx, [12, 16.2, 12, 16.3])
            break
        }
    }
}
