import QtQuick
import Kestrel

// The contact card's symbols: "mail", "business" (a briefcase), "globe".
Canvas {
    id: symbol
    property string name
    property color color: AppTheme.primary
    property real size: 20

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    onNameChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const s = Math.min(width, height) / 24
        ctx.scale(s, s)
        ctx.strokeStyle = symbol.color
        ctx.lineWidth = 1.8
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        switch (symbol.name) {
        case "mail":
            ctx.rect(3, 5.5, 18, 13)
            ctx.moveTo(3.5, 6.5); ctx.lineTo(12, 13); ctx.lineTo(20.5, 6.5)
            break
        case "business":
            ctx.rect(3, 7.5, 18, 12)
            ctx.moveTo(9, 7.5); ctx.lineTo(9, 4.5); ctx.lineTo(15, 4.5); ctx.lineTo(15, 7.5)
            ctx.moveTo(3, 12.5); ctx.lineTo(21, 12.5)
            break
        case "globe":
            ctx.arc(12, 12, 9, 0, 2 * Math.PI)
            ctx.moveTo(3, 12); ctx.lineTo(21, 12)
            ctx.moveTo(12, 3); ctx.bezierCurveTo(7, 8, 7, 16, 12, 21)
            ctx.moveTo(12, 3); ctx.bezierCurveTo(17, 8, 17, 16, 12, 21)
            break
        }
        ctx.stroke()
    }
}
