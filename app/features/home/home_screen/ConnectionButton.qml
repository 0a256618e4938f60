import QtQuick
import QtQuick.Controls
import Kestrel

// The 200-pixel connect button: a gradient ring of the status colour around
// a white disc with the icon, the label and the description. The icon spins
// while connecting or disconnecting; three rings pulse while connected.
// Animations run only while the button and its window are shown.
AbstractButton {
    id: button
    objectName: "connectButton"
    property string label
    property string description
    property string iconName
    property color statusColor
    property color gradientStart
    property color gradientEnd
    property bool spinning: false
    property bool pulsing: false
    readonly property bool windowShown: Window.window ? Window.window.visible : false

    implicitWidth: 200
    implicitHeight: 200
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: description

    background: Rectangle {
        radius: width / 2
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: button.gradientStart }
            GradientStop { position: 1; color: button.gradientEnd }
        }
        rotation: -45
        scale: button.down ? 0.97 : 1
        Behavior on scale { NumberAnimation { duration: 100 } }
    }

    contentItem: Item {
        Rectangle {
            id: disc
            anchors.centerIn: parent
            width: 176
            height: 176
            radius: 88
            color: "white"
            clip: true

            // The rings follow the shared decoration clock rather than the display's
            // refresh: they move slowly, and on a software renderer every
            // frame redraws the whole window.
            DecorationClock {
                id: pulseClock
                objectName: "pulseClock"
                running: button.pulsing && button.visible && button.windowShown
            }

            Repeater {
                model: [ { d: 160, o: 0.05 }, { d: 130, o: 0.1 }, { d: 100, o: 0.2 } ]
                Rectangle {
                    required property var modelData
                    required property int index
                    readonly property real half: 1200 + index * 200
                    // Ease in-out sine from 0.92 to 1.06 and back, one period
                    // of two halves.
                    readonly property real phase: (pulseClock.elapsed % (2 * half)) / half
                    readonly property real eased: (1 - Math.cos(Math.PI * (phase < 1 ? phase : 2 - phase))) / 2
                    objectName: "pulseRing"
                    anchors.centerIn: parent
                    width: modelData.d
                    height: modelData.d
                    radius: width / 2
                    color: button.statusColor
                    opacity: modelData.o
                    visible: button.pulsing
                    scale: 0.92 + 0.14 * eased
                }
            }

            Column {
                anchors.centerIn: parent
                spacing: 4
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    LineIcon {
                        id: icon
                        objectName: "connectIcon"
                        anchors.fill: parent
                        name: button.iconName
                        color: button.statusColor
                        size: 48
                        RotationAnimation on rotation {
                            running: button.spinning && button.visible && button.windowShown
                            from: 0
                            to: 360
                            duration: 2000
                            loops: Animation.Infinite
                            onRunningChanged: if (!running) icon.rotation = 0
                        }
                    }
                }
                Label {
                    objectName: "connectLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: button.label
                    color: button.statusColor
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Label {
                    objectName: "connectDescription"
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: button.description
                    color: AppTheme.grey600
                    font.pixelSize: 12
                    lineHeight: 1.2
                }
            }
        }
    }
}
