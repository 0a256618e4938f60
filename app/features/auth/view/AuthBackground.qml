import QtQuick

// The sign-in pages' vertical dark-blue to blue gradient.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#1E3A8A" }
        GradientStop { position: 1.0; color: "#3B82F6" }
    }
}
