import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 floating action button: 56 x 56, corner radius 16, primary container colour. Place it
// at a page's lower trailing corner with 16 px margins. Without `toolTip` its accessible name
// is the icon's name.
//   Fab { iconName: "add"; toolTip: "add"; onClicked: Navigation.createTag() }
T.Button {
    id: control

    property string iconName
    property string toolTip

    implicitWidth: 56
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: toolTip !== "" ? toolTip : iconName

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    PlainToolTip {
        text: control.toolTip
        visible: control.toolTip !== "" && (control.hovered || control.visualFocus) && !control.pressed
    }

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            color: Theme.onPrimaryContainer
        }
    }

    background: Rectangle {
        radius: 16
        color: Theme.primaryContainer
        Elevation {
            anchors.fill: parent
            radius: parent.radius
            level: control.hovered ? 4 : 3
        }
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            tint: Theme.onPrimaryContainer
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
