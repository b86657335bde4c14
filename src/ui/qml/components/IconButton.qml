import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 standard icon button: a 24 px icon in a 40 px round target, with a tooltip that is
// also its accessible name.
//   IconButton { iconName: "logout"; toolTip: "Logout"; onClicked: SessionActions.signOut() }
T.Button {
    id: control

    property string iconName
    property string toolTip
    property color iconColor: Theme.onSurfaceVariant

    implicitWidth: 40
    implicitHeight: 40
    padding: 8
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: toolTip

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // A press hides the tooltip until the pointer leaves and comes back.
    property bool _tipSuppressed: false
    onPressed: _tipSuppressed = true
    onHoveredChanged: if (!hovered) _tipSuppressed = false

    PlainToolTip {
        text: control.toolTip
        visible: control.toolTip !== "" && (control.hovered || control.visualFocus) && !control._tipSuppressed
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
