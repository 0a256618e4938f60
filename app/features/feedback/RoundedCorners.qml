import QtQuick

// Paints the corners outside a rounded square in the colour of what lies
// beneath, so a picture looks rounded without an offscreen layer.
Canvas {
    property real radius: 8
    property color color: "white"
    anchors.fill: parent
    Accessible.ignored: true
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = color
        ctx.beginPath()
        ctx.rect(0, 0, width, height)
        ctx.roundedRect(0, 0, width, height, radius, radius)
        ctx.fillRule = Qt.OddEvenFill
        ctx.fill()
    }
}
