import QtQuick
import QtQuick.Controls

// Text that came from outside (the server, a user): never rich text, so no
// links or remote images can ride along.
Label {
    textFormat: Text.PlainText
}
