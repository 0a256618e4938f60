import QtQuick

// Fades an item in while it slides `distance` pixels into place, after
// `delay` ms; once, when the page is first shown.
SequentialAnimation {
    id: entrance
    property Item target
    property Translate shift
    property int delay: 0
    property int duration: 500
    property real distance: 24

    PauseAnimation { duration: entrance.delay }
    ParallelAnimation {
        NumberAnimation { target: entrance.target; property: "opacity"; from: 0; to: 1; duration: entrance.duration; easing.type: Easing.OutCubic }
        NumberAnimation { target: entrance.shift; property: "y"; from: entrance.distance; to: 0; duration: entrance.duration; easing.type: Easing.OutCubic }
    }
}
