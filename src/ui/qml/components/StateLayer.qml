import QtQuick
import Lorvan

// The MD3 state layer: a tint of the content colour over a surface while it is hovered (8 %),
// focused or pressed (10 %, 12 %). Fill the surface with it.
Rectangle {
    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property color tint: Theme.onSurface

    color: tint
    opacity: pressed ? 0.12 : focused ? 0.10 : hovered ? 0.08 : 0
    Behavior on opacity { NumberAnimation { duration: 90 } }
}
