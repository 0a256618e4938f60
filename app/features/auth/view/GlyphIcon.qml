import QtQuick
import Kestrel

// A small line icon drawn on a 24-point grid: phone, email, lock, eye,
// eyeOff, back, shield, shieldOutline, message, person, info, error, rocket, globe.
Canvas {
    id: icon
    property string name
    property color color: AppTheme.gray500
    property real size: 22
    property real lineWidth: 2

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.ignored: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = width / 24
        ctx.scale(s, s)
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = icon.lineWidth
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        const round = (x, y, w, h, r) => {
            ctx.beginPath()
            ctx.moveTo(x + r, y)
            ctx.arcTo(x + w, y, x + w, y + h, r)
            ctx.arcTo(x + w, y + h, x, y + h, r)
            ctx.arcTo(x, y + h, x, y, r)
            ctx.arcTo(x, y, x + w, y, r)
            ctx.closePath()
        }
        const circle = (x, y, r) => { ctx.beginPath(); ctx.arc(x, y, r, 0, 2 * Math.PI) }
        const line = (pts) => {
            ctx.beginPath()
            ctx.moveTo(pts[0], pts[1])
            for (let i = 2; i < pts.length; i += 2) ctx.lineTo(pts[i], pts[i + 1])
        }
        switch (icon.name) {
        case "back":
            line([15, 5, 8, 12, 15, 19]); ctx.stroke()
            break
        case "phone":
            round(6, 2, 12, 20, 2.5); ctx.stroke()
            line([10, 18, 14, 18]); ctx.stroke()
            break
        case "email":
            round(3, 5, 18, 14, 2); ctx.stroke()
            line([3.5, 6.5, 12, 13, 20.5, 6.5]); ctx.stroke()
            break
        case "lock":
            round(5, 10, 14, 11, 2); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(8, 10); ctx.lineTo(8, 7); ctx.arc(12, 7, 4, Math.PI, 0); ctx.lineTo(16, 10); ctx.stroke()
            circle(12, 15.5, 1.2); ctx.fill()
            break
        case "eye":
        case "eyeOff":
            ctx.beginPath(); ctx.moveTo(2, 12); ctx.quadraticCurveTo(12, 2, 22, 12); ctx.quadraticCurveTo(12, 22, 2, 12); ctx.stroke()
            circle(12, 12, 3); ctx.stroke()
            if (icon.name === "eyeOff") { line([4, 4, 20, 20]); ctx.stroke() }
            break
        case "shield":
        case "shieldOutline":
            ctx.beginPath(); ctx.moveTo(12, 2); ctx.lineTo(20, 5); ctx.lineTo(20, 11)
            ctx.quadraticCurveTo(20, 18, 12, 22); ctx.quadraticCurveTo(4, 18, 4, 11); ctx.lineTo(4, 5); ctx.closePath()
            if (icon.name === "shield") { ctx.fill(); ctx.strokeStyle = "white"; line([8.5, 12, 11, 14.5, 15.5, 9.5]); ctx.stroke() }
            else { ctx.stroke(); line([8.5, 12, 11, 14.5, 15.5, 9.5]); ctx.stroke() }
            break
        case "message":
            round(3, 4, 18, 13, 2.5); ctx.stroke()
            line([8, 17, 6, 21, 12, 17]); ctx.stroke()
            line([7.5, 10.5, 16.5, 10.5]); ctx.stroke()
            break
        case "person":
            circle(12, 8, 4); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(4, 21); ctx.quadraticCurveTo(4, 14, 12, 14); ctx.quadraticCurveTo(20, 14, 20, 21); ctx.stroke()
            break
        case "info":
        case "error":
            circle(12, 12, 9.5); ctx.stroke()
            if (icon.name === "info") { line([12, 11, 12, 17]); ctx.stroke(); circle(12, 7.5, 1.2); ctx.fill() }
            else { line([12, 7, 12, 13]); ctx.stroke(); circle(12, 16.5, 1.2); ctx.fill() }
            break
        case "rocket":
            ctx.beginPath(); ctx.moveTo(12, 2); ctx.quadraticCurveTo(18, 7, 16, 16); ctx.lineTo(8, 16)
            ctx.quadraticCurveTo(6, 7, 12, 2); ctx.closePath(); ctx.stroke()
            circle(12, 9, 2); ctx.stroke()
            line([8, 12, 5, 16, 8, 16]); ctx.stroke()
            line([16, 12, 19, 16, 16, 16]); ctx.stroke()
            line([10.5, 19, 10.5, 21]); ctx.stroke()
            line([13.5, 19, 13.5, 21]); ctx.stroke()
            break
        case "globe":
            circle(12, 12, 9.5); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 2.5); ctx.bezierCurveTo(6.5, 7, 6.5, 17, 12, 21.5)
            ctx.bezierCurveTo(17.5, 17, 17.5, 7, 12, 2.5); ctx.stroke()
            line([2.5, 12, 21.5, 12]); ctx.stroke()
            line([4, 7, 20, 7]); ctx.stroke()
            line([4, 17, 20, 17]); ctx.stroke()
            break
        }
    }
}
