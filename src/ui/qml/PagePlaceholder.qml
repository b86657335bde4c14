import QtQuick
import Lorvan

// Stands in for a home page that is not part of this build yet.
Rectangle {
    property string placeholderTitle

    color: Theme.surface
    Accessible.role: Accessible.Pane
    Accessible.name: placeholderTitle

    StyledText {
        anchors.centerIn: parent
        role: "headlineSmall"
        text: parent.placeholderTitle
        color: Theme.onSurfaceVariant
    }
}
