import QtQuick
import QtQuick.Controls
import Kestrel

// The root view: the router's page stack, and over it the dialog and
// snack-bar layers. It only mirrors the router; every navigation goes
// through the router.
Item {
    id: root
    objectName: "kestrelApp"
    width: 395
    height: 740

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
    }

    Component {
        id: routePage
        RoutePage {}
    }

    DialogLayer {
        anchors.fill: parent
    }

    SnackBarLayer {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    // Brings the StackView in line with the router's stack: pages whose key
    // is still on the router's stack stay (with their state), the rest go.
    function syncPages() {
        const pages = Router.pages
        let kept = 0
        while (kept < stack.depth && kept < pages.length
               && stack.get(kept, StackView.ForceLoad).routeKey === pages[kept].key)
            ++kept
        const props = p => ({ routeKey: p.key, routeLocation: p.location,
                              pageSource: p.source, pageProperties: p.properties })
        if (kept === 0 && pages.length > 0) {
            if (stack.depth === 0)
                stack.push(routePage, props(pages[0]), StackView.Immediate)
            else
                stack.replace(null, routePage, props(pages[0]))
            kept = 1
        } else if (kept < stack.depth) {
            stack.pop(stack.get(kept - 1, StackView.ForceLoad))
        }
        for (let i = kept; i < pages.length; ++i)
            stack.push(routePage, props(pages[i]))
    }

    Connections {
        target: Router
        function onStackChanged() { root.syncPages() }
    }

    Component.onCompleted: {
        syncPages()
        Router.start()
    }
}
