import QtQuick
import QtQuick.Controls
import Kestrel

// What every dialog drawn by the dialog host starts from: the host hands it
// these properties and hears its answer through answer()/dismiss().
Popup {
    id: dialog
    property int dialogId: -1
    property string title
    property string message
    property var actions: []
    property bool dismissible: true

    function answer(action, value) { DialogHost.answer(dialogId, action, value === undefined ? null : value) }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 320, 340)
    modal: true
    focus: true
    visible: true
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    padding: 20
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.surface
    }
    // A close the host did not ask for (outside tap, Escape) is a dismissal.
    onClosed: DialogHost.dismiss(dialogId)
}
