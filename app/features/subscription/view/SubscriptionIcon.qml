import QtQuick

// The plans page's icons, line drawings on a 24-unit grid in one colour;
// `name` is one of the privilege icon names or a page icon.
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

    function circle(ctx, x, y, r) { ctx.beginPath(); ctx.arc(x, y, r, 0, 2 * Math.PI); ctx.stroke() }
    function dot(ctx, x, y, r) { ctx.beginPath(); ctx.arc(x, y, r, 0, 2 * Math.PI); ctx.fill() }
    function line(ctx, pts) {
        ctx.beginPath(); ctx.moveTo(pts[0], pts[1])
        for (let i = 2; i < pts.length; i += 2) ctx.lineTo(pts[i], pts[i + 1])
        ctx.stroke()
    }
    function rect(ctx, x, y, w, h, r) {
        ctx.beginPath()
        ctx.moveTo(x + r, y); ctx.arcTo(x + w, y, x + w, y + h, r); ctx.arcTo(x + w, y + h, x, y + h, r)
        ctx.arcTo(x, y + h, x, y, r); ctx.arcTo(x, y, x + w, y, r); ctx.closePath(); ctx.stroke()
    }
    function shield(ctx) {
        ctx.beginPath(); ctx.moveTo(12, 3); ctx.lineTo(19, 6); ctx.lineTo(19, 11)
        ctx.quadraticCurveTo(19, 18, 12, 21); ctx.quadraticCurveTo(5, 18, 5, 11)
        ctx.lineTo(5, 6); ctx.closePath(); ctx.stroke()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 1.8
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        switch (icon.name) {
        case "help_outline":
            circle(ctx, 12, 12, 9)
            ctx.beginPath(); ctx.arc(12, 9.5, 2.6, Math.PI, 0.35 * Math.PI, false); ctx.stroke()
            line(ctx, [12, 13.2, 12, 14.2]); dot(ctx, 12, 17, 1)
            break
        case "payment":
            rect(ctx, 3, 5.5, 18, 13, 2); line(ctx, [3, 10, 21, 10]); line(ctx, [6.5, 15, 10, 15])
            break
        case "workspace_premium":
            circle(ctx, 12, 9, 5.5)
            line(ctx, [8.5, 13.5, 7.5, 21, 12, 18.5, 16.5, 21, 15.5, 13.5])
            dot(ctx, 12, 9, 1.8)
            break
        case "card_membership":
            rect(ctx, 3, 4, 18, 12, 2); line(ctx, [3, 12, 21, 12])
            line(ctx, [9, 16, 9, 21, 12, 19.5, 15, 21, 15, 16])
            break
        case "rocket_launch":
            ctx.beginPath(); ctx.moveTo(19.5, 4.5); ctx.quadraticCurveTo(13, 5, 9, 11); ctx.lineTo(13, 15)
            ctx.quadraticCurveTo(19, 11, 19.5, 4.5); ctx.stroke()
            line(ctx, [9, 11, 5.5, 11, 8, 8]); line(ctx, [13, 15, 13, 18.5, 16, 16])
            line(ctx, [7, 17, 4.5, 19.5])
            break
        case "public":
        case "language":
            circle(ctx, 12, 12, 9)
            ctx.beginPath(); ctx.ellipse(8, 3, 8, 18); ctx.stroke()
            line(ctx, [3.5, 9, 20.5, 9]); line(ctx, [3.5, 15, 20.5, 15])
            break
        case "devices":
            rect(ctx, 2.5, 5, 13, 9.5, 1.5); line(ctx, [5, 18, 13, 18]); line(ctx, [9, 14.5, 9, 18])
            rect(ctx, 17, 8, 5, 11, 1.2)
            break
        case "support_agent":
            ctx.beginPath(); ctx.arc(12, 12, 7.5, Math.PI, 0, false); ctx.stroke()
            rect(ctx, 3.5, 11, 3.5, 5.5, 1.2); rect(ctx, 17, 11, 3.5, 5.5, 1.2)
            line(ctx, [18.5, 16.5, 18.5, 18.5, 13.5, 20])
            break
        case "security":
            shield(ctx)
            break
        case "verified_user":
            shield(ctx); line(ctx, [8.8, 12, 11.2, 14.4, 15.5, 9.8])
            break
        case "phone_android":
            rect(ctx, 6.5, 2.5, 11, 19, 2); line(ctx, [10.5, 18.5, 13.5, 18.5])
            break
        }
    }
}
