import QtQuick
import QtQuick.Templates as T
import Lorvan

// The window's stack of screens: the home screen at the bottom, detail, form and other full
// screens pushed on top. Screens reach it through the Navigation attached type
// (Navigation.openEntry(entry), closeOne, closeTwo, close, ...). Escape closes the top
// screen; the home screen stays.
T.StackView {
    id: root

    objectName: "lorvanScreenStack"
    Navigation.hostsScreens: true

    // Called by Navigation with the screen's file in this module.
    function pushScreen(url, properties) {
        return root.push(url, properties || {})
    }

    function closeScreens(count) {
        const closing = Math.min(count, root.depth - 1)
        if (closing <= 0)
            return
        for (let i = 0; i < closing; ++i)
            SnackBar.queue.dismissOwnedBy(root.get(root.depth - 1 - i, T.StackView.DontLoad))
        root.pop(root.get(root.depth - 1 - closing, T.StackView.DontLoad))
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
        onActivated: root.closeScreens(1)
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
