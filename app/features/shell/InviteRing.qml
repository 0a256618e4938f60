import QtQuick
import Kestrel

// One ripple ring: scale 1.0 to 2.0 of the 56-unit button while its opacity
// runs from 0.6 to 0, over 1500 ms, easing out. It moves on a 30 Hz clock
// rather than the display's refresh, and stops while it is not shown.
Rectangle {
    id: ring
    readonly property real duration: 1500
    property real progress: 1
    readonly property real eased: 1 - Math.pow(1 - progress, 3)
    readonly property real ringOpacity: progress < 1 ? 0.6 * (1 - eased) : 0
    function start() {
        clock.startedAt = Date.now()
        progress = 0
        clock.restart()
    }

    width: 56
    height: 56
    radius: width / 2
    scale: 1 + eased
    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15 * ringOpacity)
    border.width: 2
    border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.5 * ringOpacity)
    visible: ringOpacity > 0

    Timer {
        id: clock
        property real startedAt: 0
        interval: 33
        repeat: true
        onTriggered: {
            ring.progress = Math.min(1, (Date.now() - startedAt) / ring.duration)
            if (ring.progress >= 1) stop()
        }
    }
    // A ring that is hidden mid-way ends at once.
    Connections {
        target: ring.parent
        function onVisibleChanged() {
            if (!ring.parent.visible) { clock.stop(); ring.progress = 1 }
        }
    }
}
