import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kestrel

// "/onboarding": three introduction pages, then "/login".
Item {
    id: page
    objectName: "onboardingScreen"

    OnboardingViewModel { id: vm; objectName: "onboardingViewModel" }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppTheme.blue900 }
            GradientStop { position: 1.0; color: AppTheme.blue500 }
        }
    }

    SwipeView {
        id: pages
        objectName: "onboardingPages"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: controls.top
        currentIndex: vm.currentIndex
        onCurrentIndexChanged: vm.currentIndex = currentIndex
        Component.onCompleted: contentItem.highlightMoveDuration = 300

        Repeater {
            model: vm.pages
            delegate: Item {
                id: slide
                required property int index
                required property string title
                required property string description
                required property string icon
                required property color colorFrom
                required property color colorTo
                readonly property bool current: SwipeView.isCurrentItem
                // 0 → 1 each time the page comes into view.
                property real badgeIn: 0
                property real titleIn: 0
                property real textIn: 0

                onCurrentChanged: if (current) entrance.restart()
                Component.onCompleted: if (current) entrance.restart()

                ParallelAnimation {
                    id: entrance
                    SequentialAnimation {
                        PropertyAction { target: slide; property: "badgeIn"; value: 0 }
                        PauseAnimation { duration: slide.index * 100 }
                        NumberAnimation { target: slide; property: "badgeIn"; to: 1; duration: 800; easing.type: Easing.OutCubic }
                    }
                    SequentialAnimation {
                        PropertyAction { target: slide; property: "titleIn"; value: 0 }
                        PauseAnimation { duration: slide.index * 200 }
                        NumberAnimation { target: slide; property: "titleIn"; to: 1; duration: 800; easing.type: Easing.OutCubic }
                    }
                    SequentialAnimation {
                        PropertyAction { target: slide; property: "textIn"; value: 0 }
                        PauseAnimation { duration: slide.index * 300 }
                        NumberAnimation { target: slide; property: "textIn"; to: 1; duration: 800; easing.type: Easing.OutCubic }
                    }
                }

                ColumnLayout {
                    anchors.centerIn: parent
                    width: parent.width - 64
                    spacing: 28

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        width: 140
                        height: 140
                        radius: 70
                        opacity: slide.badgeIn
                        transform: Translate { y: (1 - slide.badgeIn) * 30 }
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: slide.colorFrom }
                            GradientStop { position: 1.0; color: slide.colorTo }
                        }
                        GlyphIcon { anchors.centerIn: parent; name: slide.icon; color: "white"; size: 68; lineWidth: 1.6 }
                    }
                    Text {
                        objectName: "onboardingTitle" + slide.index
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: slide.title
                        color: "white"
                        font.pixelSize: 28
                        font.weight: Font.Bold
                        opacity: slide.titleIn
                        transform: Translate { y: (1 - slide.titleIn) * 30 }
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: slide.description
                        color: Qt.rgba(1, 1, 1, 0.85)
                        font.pixelSize: 16
                        lineHeight: 1.4
                        wrapMode: Text.Wrap
                        opacity: slide.textIn
                        transform: Translate { y: (1 - slide.textIn) * 30 }
                    }
                }
            }
        }
    }

    ColumnLayout {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 32
        spacing: 28

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Accessible.role: Accessible.Indicator
            Accessible.name: "第" + (vm.currentIndex + 1) + "页，共" + vm.pageCount + "页"
            Repeater {
                model: vm.pageCount
                delegate: Rectangle {
                    required property int index
                    readonly property bool current: index === vm.currentIndex
                    width: current ? 28 : 8
                    height: 8
                    radius: 4
                    color: current ? "white" : Qt.rgba(1, 1, 1, 0.4)
                    Behavior on width { NumberAnimation { duration: 300 } }
                }
            }
        }

        Button {
            id: next
            objectName: "onboardingButton"
            Layout.fillWidth: true
            implicitHeight: 54
            Accessible.name: vm.buttonText
            topInset: 0
            bottomInset: 0
            onClicked: vm.next()
            background: Rectangle { radius: 27; color: "white" }
            contentItem: Text {
                text: vm.buttonText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: AppTheme.blue900
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
        }
    }
}
