import QtQuick
import QtQuick.Controls
import Kestrel

// One-line bulletins under the home header: a 44-pixel pager, position
// marks, a page advance every 5 s (paused while the window is hidden).
Item {
    id: banner
    objectName: "bulletinBanner"
    implicitHeight: vm.shown ? card.implicitHeight : 0
    visible: vm.shown

    BulletinBannerViewModel {
        id: vm
        active: banner.Window.window ? banner.Window.window.visible : false
    }

    Rectangle {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: column.implicitHeight + 12
        radius: 12
        color: "white"
        border.color: AppTheme.gray200

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: 6
            spacing: 4

            ListView {
                id: pager
                objectName: "bulletinPager"
                width: parent.width
                height: 44
                clip: true
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 300
                boundsBehavior: Flickable.StopAtBounds
                model: vm.pages
                // A swipe moves the view model; the view model's advance moves the pager.
                onCurrentIndexChanged: vm.currentIndex = currentIndex
                Component.onCompleted: currentIndex = vm.currentIndex
                Connections {
                    target: vm
                    function onCurrentIndexChanged() { pager.currentIndex = vm.currentIndex }
                }
                delegate: Item {
                    id: page
                    required property int index
                    required property bool renewal
                    required property string title
                    required property string subtitle
                    width: pager.width
                    height: pager.height
                    NormalBulletinBanner {
                        anchors.fill: parent
                        visible: !page.renewal
                        title: page.title
                        subtitle: page.subtitle
                        onClicked: vm.openBulletin(page.index)
                    }
                    VipRenewalBanner {
                        anchors.fill: parent
                        visible: page.renewal
                        subtitle: page.subtitle
                        onRenew: vm.renew()
                    }
                }
            }

            Row {
                objectName: "bulletinMarks"
                visible: vm.count > 1
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Repeater {
                    model: vm.count
                    Rectangle {
                        required property int index
                        readonly property bool current: index === vm.currentIndex
                        width: current ? 14 : 5
                        height: 5
                        radius: 2.5
                        color: AppTheme.blue200
                        Behavior on width { NumberAnimation { duration: 300 } }
                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            opacity: parent.current ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 300 } }
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: AppTheme.blue500 }
                                GradientStop { position: 1; color: AppTheme.blue600 }
                            }
                        }
                    }
                }
            }
        }
    }
}
