import QtQuick

// A house, filled or outlined: the stand-in for a tab icon that failed to load.
Canvas {
    id: canvas
    property bool filled: false
    property color color: "black"
    onFilledChanged: requestPaint()
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        const w = width, h = height
        ctx.reset()
        ctx.lineWidth = Math.max(1.5, w / 12)
        ctx.lineJoin = "round"
        ctx.strokeStyle = canvas.color
        ctx.fillStyle = canvas.color
        ctx.beginPath()
        ctx.moveTo(w * 0.5, h * 0.1)
        ctx.lineTo(w * 0.92, h * 0.48)
        ctx.lineTo(w * 0.8, h * 0.48)
        ctx.lineTo(w * 0.8, h * 0.9)
        ctx.lineTo(w * 0.2, h * 0.9)
        ctx.lineTo(w * 0.2, h * 0.48)
        ctx.lineTo(w * 0.08, h * 0.48)
        ctx.closePath()
        if (canvas.filled) ctx.fill()
        else ctx.stroke()
    }
}
