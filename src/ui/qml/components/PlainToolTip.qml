import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 plain tooltip: a short label on the inverse surface, shown after a short delay.
//   PlainToolTip { text: "Logout"; visible: button.hovered }
T.ToolTip {
    id: control

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: parent ? parent.height + 4 : 0
    delay: 500
    margins: 8
    padding: 8
    topPadding: 4
    bottomPadding: 4
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(24, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Text {
        text: control.text
        color: Theme.inverseOnSurface
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.letterSpacing: 0.4
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 4
        color: Theme.inverseSurface
    }
}
