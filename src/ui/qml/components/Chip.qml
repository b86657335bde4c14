import QtQuick
import Lorvan

// MD3 assist chip: 32 high, corner radius 8, outlined, a label and an optional leading icon.
// The label keeps to one line: a name wider than `maximumWidth` allows is cut at its end (never
// broken at a hyphen or a space), and shown whole in a tooltip; it is read out whole.
//   Chip { text: tag.name; maximumWidth: strip.width }
Rectangle {
    id: root

    property string text
    property string iconName
    property real maximumWidth: Infinity

    readonly property real _padding: iconName !== "" ? 8 + 18 + 8 + 8 : 16 + 16

    implicitWidth: Math.min(label.implicitWidth + _padding, maximumWidth)
    implicitHeight: 32
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Theme.outlineVariant

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    HoverHandler {
        id: hover
    }

    PlainToolTip {
        objectName: "wholeName"
        text: root.text
        visible: hover.hovered && label.truncated
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Icon {
            visible: root.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 18
            color: Theme.primary
        }
        Text {
            id: label
            width: Math.min(implicitWidth, root.width - root._padding)
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            color: Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            font.letterSpacing: 0.1
        }
    }
}
