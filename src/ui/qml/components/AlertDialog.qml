import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 basic dialog: a headline, supporting text and two text buttons at the trailing end,
// modal over a scrim. The confirming button comes last; Escape or a tap on the scrim dismiss.
//   AlertDialog { id: ask; title: "Stop the import?"; text: "..."; confirmText: "Stop"
//                 onConfirmed: ... }   ask.open()
// The default button (the focus at the start, pressed by Enter) is the confirming one, or
// with `dismissIsDefault` the one that leaves everything as it was: where confirming throws
// work away or stops it, a hasty Enter must not.
T.Popup {
    id: root

    property string title
    property string text
    property string dismissText: "Cancel"
    property string confirmText: "OK"
    property bool dismissIsDefault: false
    // Choices of the dialog's own, under the supporting text, as wide as the text.
    property Component choices: null

    signal confirmed()
    signal dismissed()

    parent: T.Overlay.overlay
    // Centred as it opens. Then a dialog whose content changes while open (a line that comes
    // or goes with a choice) keeps its top edge and grows or shrinks at the bottom, so that
    // the choice under the pointer stays under it; it moves up only as far as the window needs.
    x: Math.round(((parent ? parent.width : width) - width) / 2)
    y: Math.max(0, Math.min(_top, (parent ? parent.height : height) - height))
    property real _top: 0
    function _centre() {
        _top = Math.round(((parent ? parent.height : height) - height) / 2)
    }
    width: Math.min(560, Math.max(280, (parent ? parent.width : 400) - 48))
    // The templates give a pop-up no size of its own: without this it is 0 high, and its
    // surface is not drawn behind the content.
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 24
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onClosed: if (!_confirming) root.dismissed()
    property bool _confirming: false
    onAboutToShow: {
        _confirming = false
        _centre()
    }
    // A window of another size centres it again.
    Connections {
        target: root.parent
        function onHeightChanged() { root._centre() }
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32) }

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
        Elevation {
            anchors.fill: parent
            radius: parent.radius
            level: 3
        }
    }

    contentItem: Column {
        spacing: 16
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title

        StyledText {
            width: root.availableWidth
            role: "headlineSmall"
            text: root.title
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        StyledText {
            width: root.availableWidth
            role: "bodyMedium"
            visible: text !== ""
            text: root.text
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Loader {
            width: root.availableWidth
            active: root.choices !== null
            visible: active
            sourceComponent: root.choices
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            topPadding: 8
            TextButton {
                objectName: "dismiss"
                focus: root.dismissIsDefault
                text: root.dismissText
                onClicked: root.close()
            }
            TextButton {
                objectName: "confirm"
                focus: !root.dismissIsDefault
                text: root.confirmText
                onClicked: {
                    root._confirming = true
                    root.close()
                    root.confirmed()
                }
            }
        }
    }
}
