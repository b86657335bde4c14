import QtQuick
import QtQuick.Templates as T
import Lorvan

// The window's stack of screens: the home screen at the bottom, detail, form and other full
// screens pushed on top. Screens reach it through the Navigation attached type
// (Navigation.openEntry(entry), closeOne, closeTwo, close, ...). Escape closes the top
// screen, unless it asks first (ScreenPage.asksBeforeEscape); the home screen stays.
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

    // Called by Navigation with the screen's file in this module. The screen that opens takes
    // the focus on its first control.
    function pushScreen(url, properties) {
        const opener = root.Window.activeFocusItem
        const control = opener as T.Control
        const reason = control ? control.focusReason : Qt.OtherFocusReason
        const screen = root.push(url, properties || {})
        if (!screen)
            return screen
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

    function closeScreens(count) {
        const closing = Math.min(count, root.depth - 1)
        if (closing <= 0)
            return
        for (let i = 0; i < closing; ++i)
            SnackBar.queue.dismissOwnedBy(root.get(root.depth - 1 - i, T.StackView.DontLoad))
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

    function closeScreen(screen) {
        if (root.depth < 2 || root.currentItem !== screen)
            return false
        closeScreens(1)
        return true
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
                root.closeScreens(1)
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
