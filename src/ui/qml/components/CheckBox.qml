import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 check box with its label, as a full-width row (of a menu or list): the box in the
// primary colour when ticked, the outline in on-surface-variant otherwise, and a state layer
// over the whole row. The keyboard's row shows a focus ring inside the row, where a list that
// clips its rows does not cut it off; a row of a list, which gets the focus as the list's
// current item rather than by Tab, sets `rowFocus: activeFocus`.
//   CheckBox { text: "Work"; checked: picked; onClicked: toggle() }
T.CheckBox {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding,
                             implicitIndicatorHeight + topPadding + bottomPadding)

    property bool rowFocus: visualFocus

    padding: 8
    spacing: 12
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.letterSpacing: 0.25

    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    indicator: Icon {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        size: 24
        name: control.checkState === Qt.Checked ? "check_box"
            : control.checkState === Qt.PartiallyChecked ? "indeterminate_check_box" : "check_box_outline_blank"
        color: control.checkState !== Qt.Unchecked
               ? (control.enabled ? Theme.primary : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38))
               : (control.enabled ? Theme.onSurfaceVariant : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38))
    }

    contentItem: Text {
        textFormat: Text.PlainText
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: control.enabled ? Theme.onSurface : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    background: Item {
        StateLayer {
            anchors.fill: parent
            tint: Theme.onSurface
            hovered: control.hovered
            pressed: control.pressed
            focused: control.rowFocus
        }
        Rectangle {
            objectName: "focusRow"
            anchors.fill: parent
            anchors.margins: 2
            visible: control.rowFocus
            radius: 4
            color: "transparent"
            border.width: 3
            border.color: Theme.secondary
        }
    }
}
