import QtQuick
import Kestrel

// Icons of the connect flow's dialogs, on a 24-unit grid in one colour.
Canvas {
    id: glyph
    property string name
    property color color: AppTheme.gray800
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
        ctx.strokeStyle = glyph.color
        ctx.fillStyle = glyph.color
        ctx.lineWidth = 2
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (glyph.name) {
        case "error":
            ctx.beginPath(); ctx.arc(12, 12, 9.5, 0, 2 * Math.PI); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 7); ctx.lineTo(12, 13.5); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 17, 1.3, 0, 2 * Math.PI); ctx.fill()
            break
        case "speed":
            ctx.beginPath(); ctx.arc(12, 15, 9, Math.PI * 1.05, Math.PI * 1.95); ctx.stroke()
            ctx.beginPath(); ctx.moveTo(12, 15); ctx.lineTo(16.5, 9); ctx.stroke()
            ctx.beginPath(); ctx.arc(12, 15, 1.6, 0, 2 * Math.PI); ctx.fill()
            break
        case "devices":
            ctx.strokeRect(2.5, 5, 13, 9.5)
            ctx.beginPath(); ctx.moveTo(5, 18); ctx.lineTo(13, 18); ctx.stroke()
            ctx.strokeRect(17.5, 8, 4.5, 10)
            break
        }
    }
}
