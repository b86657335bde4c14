import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 standard icon button: a 24 px icon in a 40 px round target, with a tooltip that is
// also its accessible name. With `unavailableReason` set it is disabled, and says why on
// hover (in its tooltip) and to a screen reader (its accessible description).
//   IconButton { iconName: "logout"; toolTip: "Logout"; onClicked: SessionActions.signOut() }
//   IconButton { iconName: "delete"; toolTip: "Delete"; unavailableReason: "Export is under way" }
T.Button {
    id: control

    property string iconName
    property string toolTip
    property color iconColor: Theme.onSurfaceVariant
    property string unavailableReason
    // What the tooltip says: the name, and why the button cannot be used now.
    readonly property string shownToolTip: control.unavailableReason === "" ? control.toolTip
                                           : control.toolTip + " (" + control.unavailableReason + ")"

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    enabled: unavailableReason === ""

    Accessible.role: Accessible.Button
    Accessible.name: toolTip
    Accessible.description: unavailableReason

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // A press hides the tooltip until the pointer leaves and comes back.
    property bool _tipSuppressed: false
    onPressed: _tipSuppressed = true
    onHoveredChanged: if (!hovered) _tipSuppressed = false

    // A disabled item gets no pointer events, nor do its handlers: the pointer over a button
    // that cannot be used is seen from the item it stands in.
    HoverHandler {
        id: unavailableHover
        parent: control.parent
        enabled: !control.enabled && control.unavailableReason !== ""
        readonly property bool overButton: hovered
                                           && control.contains(control.mapFromItem(parent, point.position))
    }

    PlainToolTip {
        text: control.shownToolTip
        visible: control.toolTip !== "" && (control.hovered || control.visualFocus || unavailableHover.overButton)
                 && !control._tipSuppressed
    }

    contentItem: Icon {
        name: control.iconName
        color: control.enabled ? control.iconColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: 20
        color: "transparent"
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            tint: control.iconColor
            // No hover state on a button that cannot be used.
            hovered: control.hovered && control.enabled
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            shown: control.visualFocus
            controlRadius: parent.radius
        }
    }
}
