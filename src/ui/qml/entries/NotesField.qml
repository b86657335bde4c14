import QtQuick
import QtQuick.Templates as T
import Lorvan

// A multi-line outlined text field, 8 lines high whatever its content; longer text scrolls
// inside it. Enter starts a new line. It has no check of its own.
//   NotesField { id: notes; label: "Notes" }
FocusScope {
    id: root

    property string label
    property alias text: area.text
    property alias area: area
    property color labelBackground: Theme.surface
    readonly property bool _floating: area.activeFocus || area.text.length > 0 || area.preeditText.length > 0

    implicitWidth: 280
    implicitHeight: fontMetrics.lineSpacing * 8 + area.topPadding + area.bottomPadding

    FontMetrics {
        id: fontMetrics
        font: area.font
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "transparent"
        border.width: area.activeFocus ? 2 : 1
        border.color: area.activeFocus ? Theme.primary : scroll.hovered ? Theme.onSurface : Theme.outline
    }

    T.ScrollView {
        id: scroll
        anchors.fill: parent
        hoverEnabled: true
        T.ScrollBar.vertical: VerticalScrollBar {
            parent: scroll
            x: scroll.width - width
            y: scroll.topPadding
            height: scroll.availableHeight
        }

        T.TextArea {
            id: area
            focus: true
            leftPadding: 16
            rightPadding: 16
            topPadding: 16
            bottomPadding: 16
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            color: Theme.onSurface
            selectionColor: Theme.primaryContainer
            selectedTextColor: Theme.onPrimaryContainer
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.letterSpacing: 0.5
            Accessible.role: Accessible.EditableText
            Accessible.name: root.label
            Accessible.multiLine: true
        }
    }

    Rectangle {
        visible: root._floating && root.label !== ""
        x: floatingLabel.x - 4
        y: 0
        width: floatingLabel.width * floatingLabel.scale + 8
        height: 2
        color: root.labelBackground
    }
    Text {
        id: floatingLabel
        textFormat: Text.PlainText
        text: root.label
        x: 16
        y: root._floating ? -height / 2 * scale : 16
        scale: root._floating ? 0.75 : 1
        transformOrigin: Item.TopLeft
        color: area.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.letterSpacing: 0.5
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }
}
