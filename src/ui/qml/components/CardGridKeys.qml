import QtQuick
import Lorvan

// The keyboard of a card grid (a ListView whose rows hold up to `metrics.columns` cards) and
// the picking of its cards. The grid is one tab stop: it keeps a current card, which takes
// the focus when the grid gets it; arrows, Home, End, Page Up and Page Down move it (row and
// column aware, scrolling as needed, whatever the length), with Shift they extend the picked
// range; Space picks, Ctrl+A picks every card shown, Esc drops the picks; Enter opens the
// card, Delete, the Menu key and Shift+F10 ask to delete it (or the picked cards).
// The view forwards its keys here (Keys.forwardTo: [keys]); each row delegate answers
// cardAt(column) with its card item.
//   CardGridKeys { id: keys; view: grid; metrics: metrics; selection: picks; count: model.count
//                  onOpenRequested: (index) => ...; onDeleteRequested: (index) => ... }
Item {
    id: root

    property ListView view
    property GridMetrics metrics
    // The view's rows, which groups may end early (see GridRowModel).
    property GridRowModel rows
    property GridSelection selection
    property int count: 0
    // The source row of the current card, -1 before the grid was entered.
    property int current: -1
    // Whether the grid has the keyboard, not a field of its header (search, tag selector): the
    // current card draws the focus ring then, while the user is at the keyboard (see
    // FocusVisibility).
    readonly property bool active: view !== null && view.activeFocus
                                   && !(view.headerItem !== null && view.headerItem.activeFocus)
    readonly property bool showsCurrent: active && FocusVisibility.byKeyboard

    // The card that Tab stops at: the current one, or the first before the grid was entered.
    function isTabStop(index) { return index === Math.max(current, 0) }

    signal openRequested(int index)
    // Delete, Menu or Shift+F10 on the current card; with cards picked the page asks about those.
    signal deleteRequested(int index)

    function cardAt(index) {
        if (!view || index < 0 || !metrics)
            return null
        const row = view.itemAtIndex(rows.rowOfSource(index))
        return row && row.visible ? row.cardAt(rows.columnOfSource(index)) : null
    }

    // Scrolls the card into view and gives it the focus, so that it is announced by name.
    function moveTo(index) {
        if (index < 0 || index >= count)
            return
        root._reveal(rows.rowOfSource(index))
        // The focus moves first: the card it leaves stops being a tab stop only then.
        const card = cardAt(index)
        if (card)
            card.forceActiveFocus(Qt.OtherFocusReason)
        current = index
    }

    // Brings a row into view with room for the focus ring around its cards, and above the
    // view's bottom margin, which the floating add button covers.
    function _reveal(row) {
        // The rows and the header may have changed in this very turn (a reload): place them
        // first, or the view scrolls by where they were.
        view.forceLayout()
        view.positionViewAtIndex(row, ListView.Contain)
        // Compared with null outright: Qt 6.4's compiled QML takes a null item for true.
        const item = view.itemAtIndex(row)
        if (item === null)
            return
        const ringRoom = 4
        const top = item.y - ringRoom
        const bottom = item.y + item.height + Math.max(view.bottomMargin, ringRoom)
        const least = view.originY - view.topMargin
        const most = Math.max(least, view.originY + view.contentHeight + view.bottomMargin - view.height)
        let contentY = view.contentY
        if (top < contentY)
            contentY = top
        else if (bottom > contentY + view.height)
            contentY = bottom - view.height
        view.contentY = Math.min(Math.max(contentY, least), most)
    }

    // The focus came to the grid (by Tab, or back from a screen): on to its current card.
    function enter() {
        if (count > 0)
            moveTo(Math.min(Math.max(current, 0), count - 1))
    }

    // A reload passes through an empty grid: the current card stays where it was for when the
    // cards are back, as the grid's place does; and if the grid had the keyboard meanwhile,
    // the current card takes it back.
    onCountChanged: {
        if (count > 0 && current >= count)
            current = count - 1
        if (_holdsFocusItself())
            enter()
    }

    // The focus is on the view itself rather than on a card or a field of its header: the card
    // that had it went with a reload (while the grid had the keyboard, or while a screen above
    // it was open). On to the current card, so that the keyboard goes on where it was.
    function _holdsFocusItself() {
        return view !== null && view.activeFocus && view.Window.activeFocusItem === view
    }
    Connections {
        target: root.view
        function onActiveFocusChanged() {
            if (root._holdsFocusItself())
                root.enter()
        }
    }

    Keys.onPressed: function(event) {
        // The header's fields (search, tag selector) keep their own keys.
        if (root.count === 0 || (root.view.headerItem && root.view.headerItem.activeFocus))
            return
        const shift = (event.modifiers & Qt.ShiftModifier) !== 0
        const control = (event.modifiers & Qt.ControlModifier) !== 0
        if (root.metrics.isMoveKey(event.key)) {
            const from = Math.max(root.current, 0)
            const next = root.current < 0 ? 0 : root.metrics.focusAfterKey(from, root.count, event.key, root.view.height, root.rows)
            if (shift && root.selection) {
                if (root.selection.count === 0 || root.current < 0)
                    root.selection.toggle(from)
                root.selection.extendTo(next)
            }
            root.moveTo(next)
            event.accepted = true
        } else if (event.key === Qt.Key_A && control) {
            if (root.selection)
                root.selection.selectAll()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape && root.selection && root.selection.count > 0) {
            root.selection.clear()
            event.accepted = true
        } else if (event.key === Qt.Key_Space && root.selection && root.current >= 0) {
            root.selection.toggle(root.current)
            event.accepted = true
        } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && root.current >= 0) {
            root.openRequested(root.current)
            event.accepted = true
        } else if ((event.key === Qt.Key_Delete || event.key === Qt.Key_Menu
                    || (event.key === Qt.Key_F10 && shift)) && root.current >= 0) {
            root.deleteRequested(root.current)
            event.accepted = true
        }
    }
}
