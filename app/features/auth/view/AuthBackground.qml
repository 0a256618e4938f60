import QtQuick
import Kestrel

// The sign-in pages' vertical dark-blue to blue gradient.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0.0; color: AppTheme.blue900 }
        GradientStop { position: 1.0; color: AppTheme.blue500 }
    }
}
