import QtQuick
import Kestrel

// One ripple ring: scale 1.0 to 2.0 of the 56-unit button while its opacity
// runs from 0.6 to 0, over 1500 ms, easing out.
Rectangle {
    id: ring
    property real ringOpacity: 0
    function start() { anim.restart() }

    width: 56
    height: 56
    radius: width / 2
    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.15 * ringOpacity)
    border.width: 2
    border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.5 * ringOpacity)
    visible: ringOpacity > 0

    ParallelAnimation {
        id: anim
        NumberAnimation { target: ring; property: "scale"; from: 1.0; to: 2.0; duration: 1500; easing.type: Easing.OutCubic }
        NumberAnimation { target: ring; property: "ringOpacity"; from: 0.6; to: 0; duration: 1500; easing.type: Easing.OutCubic }
    }
}
