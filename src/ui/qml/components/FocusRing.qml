import QtQuick
import Lorvan

// The keyboard focus indicator around a control: 3 px in the secondary colour, outside the
// control's shape. Shown only when focus came from the keyboard.
Rectangle {
    property bool shown: false
    property real controlRadius: 0

    visible: shown
    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 3
    border.color: Theme.secondary
}
