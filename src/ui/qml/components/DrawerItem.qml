import QtQuick
import QtQuick.Templates as T
import Lorvan

// One destination or action of a SideDrawer: 56 high, fully rounded, text only.
//   DrawerItem { text: "Profile"; onClicked: Navigation.openProfile() }
T.ItemDelegate {
    id: control

    property string iconName

    implicitWidth: 336
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 24
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase

    Accessible.role: Accessible.MenuItem
    Accessible.name: text

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Row {
        spacing: 12
        Icon {
            visible: control.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: Theme.onSurfaceVariant
        }
    }

    background: Rectangle {
        radius: height / 2
        color: "transparent"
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
