import QtQuick
import QtQuick.Controls
import Kestrel

// The theme's raised button: primary background, white text, corner radius
// 12, 24 by 12 inner spacing, a light shadow (elevation 2). `tonal` draws the
// quieter variant (light grey, dark text) for a secondary choice.
AbstractButton {
    id: button
    property bool tonal: false

    implicitWidth: Math.max(88, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    leftPadding: AppTheme.buttonPaddingH
    rightPadding: AppTheme.buttonPaddingH
    topPadding: AppTheme.buttonPaddingV
    bottomPadding: AppTheme.buttonPaddingV
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Label {
        text: button.text
        font.pixelSize: 15
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: button.tonal ? AppTheme.onSurface : "white"
    }

    background: Item {
        Rectangle {
            // elevation 2: a soft shadow just below the button
            anchors.fill: parent
            anchors.topMargin: AppTheme.buttonElevation
            anchors.bottomMargin: -AppTheme.buttonElevation
            radius: AppTheme.buttonRadius
            color: AppTheme.cardShadow
            visible: !button.tonal && button.enabled
        }
        Rectangle {
            anchors.fill: parent
            radius: AppTheme.buttonRadius
            color: {
                if (!button.enabled) return AppTheme.slate300
                const base = button.tonal ? Qt.color(AppTheme.slate100) : AppTheme.primary
                return button.down ? Qt.darker(base, 1.1) : base
            }
        }
    }
}
