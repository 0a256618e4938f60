import QtQuick
import Kestrel

// One ripple ring: scale 1.0 to 2.0 of the 56-unit button while its opacity
// runs from 0.6 to 0, over 1500 ms, easing out. It moves on the shared decoration clock
// rather than the display's refresh, and stops while it is not shown.
Rectangle {
    id: ring
    readonly property real duration: 1500
    readonly property real progress: clock.running ? Math.min(1, clock.elapsed / duration) : 1
    readonly property real eased: 1 - Math.pow(1 - progress, 3)
    readonly property real ringOpacity: progress < 1 ? 0.6 * (1 - eased) : 0
    function start() { clock.restart() }

    width: 56
    height: 56
    radius: width / 2
    scale: 1 + eased
    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15 * ringOpacity)
    border.width: 2
    border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.5 * ringOpacity)
    visible: ringOpacity > 0

    DecorationClock {
        id: clock
        onElapsedChanged: if (elapsed >= ring.duration) running = false
    }
    // A ring that is hidden mid-way ends at once.
    Connections {
        target: ring.parent
        function onVisibleChanged() {
            if (!ring.parent.visible) clock.running = false
        }
    }
}
