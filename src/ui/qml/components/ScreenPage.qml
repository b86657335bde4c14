import QtQuick
import Lorvan

// A full screen pushed onto the screen stack: an app bar with the back control and a title,
// and the body below it. The back control (and Escape) closes the screen. Opened, the screen
// puts the focus on its first control (see `firstControl`); closed, the stack gives the focus
// back to what had it before.
//   ScreenPage { title: "Profile"; ListView { anchors.fill: parent; ... } }
// Children fill the area under the app bar; `appBarActions` adds icon buttons to the bar.
// A screen that would lose the user's work sets `asksBeforeEscape`: Escape then leaves it open
// and emits `escapeHeld`, and the screen asks the user itself.
FocusScope {
    id: root

    property string title
    property bool asksBeforeEscape: false

    signal escapeHeld()
    default property alias content: body.data
    property alias appBarActions: appBar.actions
    // Where the focus goes when the screen opens; unset, the first control of the body in the
    // order of Tab (the app bar's back arrow only when the body has none).
    property Item firstControl: null

    function focusFirstControl(reason) {
        let first = root.firstControl
        if (!first) {
            const next = body.nextItemInFocusChain(true)
            for (let up = next; up && !first; up = up.parent) {
                if (up === body)
                    first = next
            }
        }
        if (!first)
            first = appBar.nextItemInFocusChain(true) || root
        first.forceActiveFocus(reason)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: root.title
        navigation: "back"
        onNavigationClicked: Navigation.close(root)
    }

    FocusScope {
        id: body
        focus: true
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
