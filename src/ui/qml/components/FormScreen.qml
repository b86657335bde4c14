import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Lorvan

// A screen that holds one form: under the app bar, the form and its buttons in a column that
// scrolls as a whole, with room at the end to scroll them clear of the floating button
// ("Submit" on a new record, "Save" on an existing one) in the lower trailing corner.
//   FormScreen { title: "New Tag"; firstField: form.nameField; onSubmitted: _handleSubmit()
//                TagForm { id: form; Layout.fillWidth: true } FilledButton { ... } }
// `firstField` takes the focus whenever the screen comes on top, so typing can start at
// once whatever had the focus before.
// The page binds `content` to what the form holds (e.g. [name, url, tag ids]) and
// `openedContent` to what it held when it opened: while they differ, Escape asks before the
// work is thrown away. The back arrow still leaves at once.
ScreenPage {
    id: root

    default property alias formContent: column.data
    property Item firstField
    // Whether the form edits a stored record rather than making a new one.
    property bool editing: false
    // Above and below the column, and between its parts.
    property real topPadding: 24
    property real bottomPadding: 0
    property alias spacing: column.spacing
    property var content: []
    property var openedContent: []
    readonly property bool changed: JSON.stringify(content) !== JSON.stringify(openedContent)

    signal submitted()

    asksBeforeEscape: changed
    onEscapeHeld: {
        discardQuestion.focusBefore = root.Window.activeFocusItem
        discardQuestion.open()
    }

    T.StackView.onActivated: {
        if (root.firstField)
            root.firstField.forceActiveFocus()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + root.topPadding + root.bottomPadding + 88
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            y: root.topPadding
            width: scroller.width - 32
            spacing: 24
        }
    }

    AlertDialog {
        id: discardQuestion
        objectName: "discardQuestion"
        title: "Discard changes?"
        dismissText: "Keep editing"
        confirmText: "Discard"
        dismissIsDefault: true
        onConfirmed: Navigation.close(root)
        // Typing goes on where it stopped; the pop-up alone gives the focus back to the
        // window, not always to the field that had it.
        property Item focusBefore
        onDismissed: {
            if (focusBefore)
                focusBefore.forceActiveFocus()
        }
    }

    ExtendedFab {
        objectName: root.editing ? "saveFab" : "submitFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: root.editing ? "save" : "check"
        text: root.editing ? "Save" : "Submit"
        onClicked: root.submitted()
    }
}
