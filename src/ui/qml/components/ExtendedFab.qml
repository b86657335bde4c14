import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 extended floating action button: 56 high, corner radius 16, an icon and a label.
//   ExtendedFab { iconName: "check"; text: "Submit"; onClicked: _handleSubmit() }
T.Button {
    id: control

    property string iconName

    implicitWidth: Math.max(80, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 20
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase

    Accessible.role: Accessible.Button
    Accessible.name: text

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Row {
        spacing: 12
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: Theme.onPrimaryContainer
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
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
