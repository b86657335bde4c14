import QtQuick
import QtQuick.Templates as T
import Lorvan

// The window's stack of screens: the home screen at the bottom, detail, form and other full
// screens pushed on top. It shows ScreenStackModel, the list of open screens that the
// Navigation attached type changes (Navigation.openEntry(entry), closeOne, closeTwo, close,
// ...): a row added on top is pushed, rows removed are popped. Escape closes the top screen,
// unless it asks first (ScreenPage.asksBeforeEscape); the home screen stays.
T.StackView {
    id: root

    objectName: "lorvanScreenStack"
    Navigation.hostsScreens: true

    // What had the focus when each screen above the home screen was opened (one record per
    // screen, in stack order): closing a screen gives the focus back to it, for the same
    // reason it had it, so that a keyboard user goes on where they were.
    property var _openers: []

    Component {
        id: openerRecord
        QtObject {
            // Nulled by the engine if the item goes meanwhile (a reloaded grid, a closed bar).
            property Item item
            property int reason: Qt.OtherFocusReason
        }
    }

    // The stack follows the list: each row added is made and pushed, and the list learns which
    // screen was made for it (what Navigation's opening answers).
    Connections {
        target: ScreenStackModel
        function onRowsInserted(parent, first, last) {
            for (let row = first; row <= last; ++row) {
                const screen = root._pushScreen(ScreenStackModel.sourceAt(row), ScreenStackModel.propertiesAt(row))
                ScreenStackModel.setScreen(row, screen)
            }
        }
        function onRowsRemoved(parent, first, last) {
            // The home screen stays beneath the rows.
            root._closeScreensAbove(ScreenStackModel.count + 1)
        }
    }

    // The screen that opens takes the focus on its first control.
    function _pushScreen(url, properties) {
        const opener = root.Window.activeFocusItem
        const control = opener as T.Control
        const reason = control ? control.focusReason : Qt.OtherFocusReason
        const depth = root.depth
        const below = root.currentItem
        const screen = root.push(url, properties)
        // A page that cannot be made leaves an empty place on the stack of Qt 6.4, and push
        // answers the screen beneath: the stack is put back as it was.
        if (screen === null || screen === below) {
            if (root.depth > depth)
                root.pop(below, T.StackView.Immediate)
            return null
        }
        const openers = root._openers
        openers.push(openerRecord.createObject(root, { item: opener, reason: reason }))
        root._openers = openers
        const page = screen as ScreenPage
        if (page && root._focusIsLeftTo(page, opener))
            page.focusFirstControl(reason)
        return screen
    }

    // Whether the focus is still where the opening left it (on the opener, on nothing, or on
    // one of the new screen's focus scopes) rather than where the screen put it as it opened
    // (e.g. into the file chooser it opens at once).
    function _focusIsLeftTo(page, opener) {
        const now = root.Window.activeFocusItem
        if (now === null || now === opener || now === root)
            return true
        for (let up = now; up; up = up.parent) {
            if (up === page)
                return !now.activeFocusOnTab
        }
        return false
    }

    // Lets the screens above the `remaining` lowest ones go.
    function _closeScreensAbove(remaining) {
        const closing = root.depth - remaining
        if (closing <= 0)
            return
        // The record of the lowest screen closed tells where the focus goes back to.
        const kept = Math.max(0, root._openers.length - closing)
        const closed = root._openers.slice(kept)
        root._openers = root._openers.slice(0, kept)
        root.pop(root.get(root.depth - 1 - closing, T.StackView.DontLoad))
        const back = closed.length > 0 ? closed[0] : null
        if (back && back.item && back.item.visible)
            back.item.forceActiveFocus(back.reason)
        else
            root.focusCurrentScreen(back ? back.reason : Qt.OtherFocusReason)
        for (const record of closed)
            record.destroy()
    }

    // Puts the focus on the top screen: a pushed screen's first control, or whatever the home
    // screen last gave it to. For when what had it goes away (e.g. the job bar).
    function focusCurrentScreen(reason) {
        const page = root.currentItem as ScreenPage
        if (page && root.depth > 1)
            page.focusFirstControl(reason)
        else if (root.currentItem)
            root.currentItem.forceActiveFocus(reason)
    }

    Shortcut {
        // The linter of Qt 6.4 cannot look up the enum of a value type such as StandardKey.
        sequence: StandardKey.Cancel // qmllint disable unqualified
        enabled: root.depth > 1
        onActivated: {
            const top = root.currentItem as ScreenPage
            if (top && top.asksBeforeEscape)
                top.escapeHeld()
            else
                Navigation.closeOne()
        }
    }

    pushEnter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "x"; from: 40; to: 0; duration: 200; easing.type: Easing.OutCubic }
        }
    }
    pushExit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 200 }
    }
    popEnter: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 1; duration: 200 }
    }
    popExit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
            NumberAnimation { property: "x"; from: 0; to: 40; duration: 200; easing.type: Easing.InCubic }
        }
    }
}
