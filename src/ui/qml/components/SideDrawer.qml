import QtQuick
import Lorvan

// MD3 modal navigation drawer: a sheet that slides in from the leading edge over a scrim.
// Put it last inside the screen it belongs to, filling that screen; its children go into the
// sheet. Being part of the screen (not a window-wide popup), it is covered by any screen
// pushed on top and is still open when that screen closes.
//   SideDrawer { id: drawer; anchors.fill: parent; DrawerItem { text: "Profile" } }
//   IconButton { iconName: "menu"; onClicked: drawer.open() }
// Tapping the scrim or pressing Escape closes it. While open it holds the keyboard: it opens
// at its first item, Tab and Shift+Tab go round its items, Up and Down move through them, and
// closing gives the focus back to what opened it (the menu button).
FocusScope {
    id: root

    default property alias content: sheetContent.data
    property bool opened: false
    property real sheetWidth: Math.min(360, width - 56)
    readonly property real _progress: (sheet.x + sheet.width) / Math.max(1, sheet.width)
    // What had the focus when the drawer opened.
    property Item _opener: null

    // Opened from the keyboard (the button that opens it showed the keyboard focus), the
    // drawer shows where the focus went, as Tab would.
    function open() {
        const opener = root.Window.activeFocusItem
        const byKeyboard = Boolean(opener && opener.visualFocus) // qmllint disable type
        if (!sheetContent.activeFocus)
            _opener = opener
        opened = true
        const first = startGuard.nextItemInFocusChain(true)
        if (first && first !== endGuard)
            first.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        else
            sheetContent.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    function close() {
        const focused = root.Window.activeFocusItem
        const byKeyboard = Boolean(focused && focused.visualFocus) // qmllint disable type
        opened = false
        if (sheetContent.activeFocus && _opener && _opener.visible)
            _opener.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    // The next of the drawer's items in the order of Tab, round from the last to the first.
    function _step(forward) {
        const from = root.Window.activeFocusItem
        let next = null
        if (from === startGuard)
            next = endGuard.nextItemInFocusChain(false)
        else if (from === endGuard)
            next = startGuard.nextItemInFocusChain(true)
        else
            next = from ? from.nextItemInFocusChain(forward) : null
        if (!next || next === startGuard || next === endGuard)
            next = (forward ? startGuard : endGuard).nextItemInFocusChain(forward)
        if (next && next !== startGuard && next !== endGuard)
            next.forceActiveFocus(Qt.TabFocusReason)
    }

    // Shown from the moment it opens, so that its items can take the focus at once.
    visible: opened || _progress > 0.001
    z: 100
    Accessible.role: Accessible.Pane
    Accessible.name: "Navigation drawer"

    Keys.onEscapePressed: close()
    Keys.onUpPressed: _step(false)
    Keys.onDownPressed: _step(true)

    Rectangle {
        id: scrim
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.32 * root._progress
        MouseArea {
            anchors.fill: parent
            enabled: root.opened
            onClicked: root.close()
        }
    }

    Rectangle {
        id: sheet
        width: root.sheetWidth
        height: parent.height
        x: root.opened ? 0 : -width
        color: Theme.surfaceContainerLow
        // Only the trailing corners are rounded: the leading ones are pushed off screen.
        radius: 16
        Rectangle {
            width: 16
            height: parent.height
            color: parent.color
        }
        Behavior on x { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        // Keeps clicks on the sheet from reaching the scrim.
        MouseArea { anchors.fill: parent }

        // Tab past the last item, or Shift+Tab before the first, lands on one of these two
        // guards, which send the focus round to the other end.
        Item {
            id: startGuard
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus) root._step(false)
        }

        FocusScope {
            id: sheetContent
            anchors.fill: parent
            anchors.topMargin: 12
            anchors.leftMargin: 12
            anchors.rightMargin: 12
        }

        Item {
            id: endGuard
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus) root._step(true)
        }
    }
}
