import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 elevated card: corner radius 12, reacting to a tap (clicked) and a long press
// (pressAndHold; a long press does not also click). Children are placed on the card; give
// the card an accessible name.
//   Card { Accessible.name: entry.name; onClicked: ...; onPressAndHold: ...
//          StyledText { anchors.centerIn: parent; text: entry.name } }
// In a grid whose cards can be picked, `picked` draws the card in the secondary container
// colour with a check, `current` draws the focus ring on the grid's keyboard-current card,
// and Ctrl+click, Space and Shift+click ask for a pick (pickToggled, pickExtended) instead of
// pressing the card; nothing of this shows or acts unless the grid sets `pickable`.
T.AbstractButton {
    id: control

    property color containerColor: Theme.surfaceContainerLow
    property int elevation: 1
    property bool pickable: false
    // Cards of the grid are being picked: the page makes a tap pick rather than open.
    property bool picking: false
    property bool picked: false
    property bool current: false

    signal pickToggled()
    signal pickExtended()
    // The card of a pickable grid got the keyboard focus (by a key, a click or Tab).
    signal focusTaken()

    onActiveFocusChanged: if (activeFocus && pickable) focusTaken()

    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.selectable: control.pickable
    Accessible.selected: control.picked

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    // In a pickable grid the grid answers the Menu key: about the picked cards, if any.
    Keys.onMenuPressed: function(event) {
        if (control.pickable)
            event.accepted = false
        else
            control.pressAndHold()
    }
    // Space picks rather than presses; the release then finds no press to turn into a click.
    Keys.onSpacePressed: function(event) {
        if (control.pickable)
            control.pickToggled()
        else
            event.accepted = false
    }

    // Over the card's content, it takes only presses with Ctrl or Shift held; any other
    // press goes on to the card (and its buttons) as before.
    MouseArea {
        anchors.fill: parent
        z: 2
        enabled: control.pickable
        onPressed: function(mouse) {
            mouse.accepted = (mouse.modifiers & (Qt.ControlModifier | Qt.ShiftModifier)) !== 0
        }
        onClicked: function(mouse) {
            if (mouse.modifiers & Qt.ShiftModifier)
                control.pickExtended()
            else
                control.pickToggled()
        }
    }

    background: Rectangle {
        radius: 12
        color: control.picked ? Theme.secondaryContainer : control.containerColor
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
            shown: control.visualFocus || control.current
            controlRadius: parent.radius
        }
        Loader {
            active: control.picked
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            sourceComponent: Icon {
                objectName: "pickedMark"
                name: "check_circle"
                size: 20
                color: Theme.primary
            }
        }
    }
}
