import QtQuick

// One entry of the router's stack inside the root StackView: loads the
// entry's page file with the properties the router gave it.
Item {
    id: page
    property int routeKey: 0
    property string routeLocation
    property url pageSource
    property var pageProperties: ({})
    readonly property QtObject content: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        Component.onCompleted: setSource(page.pageSource, page.pageProperties)
    }
}
