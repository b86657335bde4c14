import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 elevated card: corner radius 12, reacting to a tap (clicked) and a long press
// (pressAndHold; a long press does not also click). Children are placed on the card; give
// the card an accessible name.
//   Card { Accessible.name: entry.name; onClicked: ...; onPressAndHold: ...
//          StyledText { anchors.centerIn: parent; text: entry.name } }
T.AbstractButton {
    id: control

    property color containerColor: Theme.surfaceContainerLow
    property int elevation: 1

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Keys.onMenuPressed: control.pressAndHold()

    background: Rectangle {
        radius: 12
        color: control.containerColor
        Elevation {
            anchors.fill: parent
            radius: parent.radius
            level: control.elevation + (control.hovered ? 1 : 0)
        }
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            tint: Theme.onSurface
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            shown: control.visualFocus
            controlRadius: parent.radius
        }
    }
}
