import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 radio button with its label, as a full-width row with a state layer, like CheckBox.
//   RadioButton { text: "Lorvan JSON"; checked: format === 1; onClicked: format = 1 }
T.RadioButton {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    padding: 8
    spacing: 12
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.letterSpacing: 0.25

    Accessible.role: Accessible.RadioButton
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    indicator: Rectangle {
        x: control.leftPadding + 2
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 20
        height: 20
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: control.checked ? Theme.primary : Theme.onSurfaceVariant
        Rectangle {
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: Theme.primary
            visible: control.checked
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: 24 + control.spacing
        text: control.text
        font: control.font
        color: Theme.onSurface
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: StateLayer {
        tint: Theme.onSurface
        hovered: control.hovered
        pressed: control.pressed
        focused: control.visualFocus
    }
}
