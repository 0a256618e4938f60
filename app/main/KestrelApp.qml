import QtQuick

// The root view; the start-up fills it with the router's pages.
Rectangle {
    id: root
    objectName: "kestrelApp"
    color: "#F8FAFC"
}
