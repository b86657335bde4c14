import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// A home page that lists cards in a grid: the action row ("refresh" and "add"), the page's
// own filters if it has any, then either the state view or the rows of cards, all in one
// column that scrolls as a whole, and the floating add button in the lower trailing corner.
// Only the rows in view exist, so a list of 100,000 records costs what a screenful does.
//   CardGridPage {
//       status: TagCollection.status; error: TagCollection.error
//       records: tagModel; gridKind: GridMetrics.Tags
//       card: Component { TagCard { property var cell; name: cell ? cell.name : "" } }
//       onRefreshRequested: TagCollection.refresh(); onAddRequested: Navigation.createTag()
//   }
// Each card is handed its cell of the row model (the record under `cell.entry` or `cell.tag`)
// in a `cell` property that the card component declares.
FocusScope {
    id: root

    // A ListStatus value and the error text of the list's container; the cards show while
    // the status is Ready.
    property int status: ListStatus.Initial
    property string error
    // The list model whose rows become the cards.
    property var records: null
    property alias gridKind: metrics.kind
    // Where set, the cards come in groups: a group starts a row of its own under a heading,
    // the `groupHeadingRole` of its first record. Both are role names of `records`.
    property string groupRole: ""
    property string groupHeadingRole: ""
    property Component card
    // More buttons of the page's own, after "add" in the action row, each on a line of its
    // own where the row has no room left. One the page hides also sets its width to 0.
    property list<Component> actions
    // Laid out between the action row and the grid, across the page's width.
    property Component filters: null
    property alias gridName: grid.objectName
    // Around and between the action row's buttons.
    property real actionSpacing: 8
    // Kept free under the state view.
    property real stateViewBottomGap: 0
    // Between the header and the first row while the cards show.
    property real gridTopGap: 0
    property color statePromptColor: Theme.onSurfaceVariant
    property color stateErrorColor: Theme.error
    // Said in place of the cards when there are none to show (an empty list, a filter or a
    // view that leaves none), with the buttons of `emptyActions` under it if the page has any.
    property string emptyNote
    property Component emptyActions: null

    // In the narrow layout both home pages stay alive side by side: only the one in view takes
    // the page's keyboard shortcuts.
    readonly property bool inView: !root.T.SwipeView.view || root.T.SwipeView.isCurrentItem
    readonly property bool showsGrid: status === ListStatus.Ready
    readonly property bool _showsEmptyNote: showsGrid && emptyNote !== "" && grid.count === 0

    signal refreshRequested()
    signal addRequested()

    // Picking cards and the keyboard of the grid (see CardGridKeys): the picks are kept by the
    // records' "id" role; the page puts the actions for them in the contextual bar.
    // The page's own, unless the page hands in picks that outlive it (see HomeViewState).
    property GridSelection picks: ownPicks
    readonly property alias gridKeys: keys
    property alias selectionActions: selectionBar.actions
    // Enter on the current card (the source row); Delete, Menu or Shift+F10 on it while nothing
    // is picked, and the same keys while cards are picked.
    signal openRequested(int row)
    signal deleteRequested(int row)
    signal pickedDeleteRequested()

    // Where the focus goes when what had it went (see FocusKeeper): the grid's current card,
    // or the page's first control while the grid shows none. A grid that holds the focus
    // itself while it reloads gives it to its current card when the cards are back.
    FocusHome.onWanted: function(reason) { root.focusDefault(reason) }
    function focusDefault(reason) {
        if (keys._holdsFocusItself())
            return true
        if (keys.count > 0) {
            keys.enter()
            return true
        }
        const first = root.nextItemInFocusChain(true)
        for (let up = first; up; up = up.parent) {
            if (up === root) {
                first.forceActiveFocus(reason)
                return true
            }
        }
        return false
    }

    // Esc wherever the focus is on the page, or in the app bar above it: the picks are dropped.
    // Answers whether there were any.
    function dropPicks() {
        if (root.picks.count === 0)
            return false
        root.picks.clear()
        return true
    }

    // Scrolls back to the header, so that its filters are in view. The header lives as long as
    // the page, so what `filters` makes can keep its own shortcuts.
    function showHeader() {
        grid.positionViewAtBeginning()
    }

    // Where the view is: at the top (the header in view) or further down. The header changes
    // height under it (the contextual bar takes the action row's place, the loading state of a
    // reload fills the page, a note comes or goes): a view at the top stays at the top and shows
    // the header whole, and after a reload a view further down is put back where it was (after
    // a job, the user goes on where they were). Taken from the view's own moves only, never
    // while a reload has emptied the grid.
    property bool _atTop: true
    property real _keptContentY: 0
    property bool _reloading: false
    Connections {
        target: grid
        function onContentYChanged() {
            if (root._reloading)
                return
            root._atTop = grid.contentY - grid.originY < 1
            root._keptContentY = grid.contentY
        }
        function onOriginYChanged() {
            if (root._atTop && !root._reloading)
                fitHeader.start()
        }
    }
    onShowsGridChanged: {
        if (showsGrid)
            restoreLater.start()
        else
            root._reloading = true
    }
    Timer {
        id: fitHeader
        interval: 0
        onTriggered: if (root._atTop && !root._reloading) grid.positionViewAtBeginning()
    }
    // Once the rows of the new list are made.
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: {
            if (!root.showsGrid)
                return
            root._reloading = false
            if (root._atTop || grid.count === 0) {
                grid.positionViewAtBeginning()
                return
            }
            const most = Math.max(grid.originY, grid.originY + grid.contentHeight + grid.bottomMargin - grid.height)
            grid.contentY = Math.min(root._keptContentY, most)
        }
    }

    // The row model goes before the grid when the page is destroyed; the grid lets go of it
    // first, so that rows still being made are dropped while their model is intact.
    Component.onDestruction: grid.model = null

    Shortcut {
        sequence: "Ctrl+N"
        enabled: root.inView && root.visible
        onActivated: root.addRequested()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: root.inView && root.visible
        onActivated: root.refreshRequested()
    }

    GridMetrics {
        id: metrics
        width: grid.width
    }

    GridSelection {
        id: ownPicks
        model: root.records
    }

    CardGridKeys {
        id: keys
        view: grid
        metrics: metrics
        rows: rows
        selection: root.picks
        count: root.showsGrid && root.records ? root.records.count : 0
        onOpenRequested: function(index) { root.openRequested(index) }
        onDeleteRequested: function(index) {
            if (root.picks.count > 0)
                root.pickedDeleteRequested()
            else
                root.deleteRequested(index)
        }
    }

    GridRowModel {
        id: rows
        // Outside the data state the page shows its state view in place of any cell.
        sourceModel: root.showsGrid ? root.records : null
        columns: metrics.columns
        groupRole: root.groupRole
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    // Before the grid, so that its buttons come before the grid's header in the order of Tab,
    // as the bar is drawn above it.
    SelectionBar {
        id: selectionBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        count: root.picks.count
        onCloseClicked: root.picks.clear()
    }

    ListView {
        id: grid
        // Below the contextual bar while cards are picked, so that it hides none of them.
        anchors.top: selectionBar.visible ? selectionBar.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        clip: true
        spacing: metrics.spacing
        boundsBehavior: Flickable.StopAtBounds
        // Room to scroll the last row clear of the floating button.
        bottomMargin: root.showsGrid ? 88 : 0
        model: rows
        reuseItems: true
        // Rows are made when they come into view, from the pool: rows made ahead in the
        // background could still be under way when a filter or a reload takes them away, and
        // the view then cancels a row its model no longer has ("DelegateModel::cancel: index
        // out range").
        cacheBuffer: 0
        // No current row: a row taking the focus would pull it out of a filter field
        // whenever the grid fills again under the user's typing.
        currentIndex: -1
        keyNavigationEnabled: false
        Keys.forwardTo: [keys]
        T.ScrollBar.vertical: VerticalScrollBar {}

        // Heights and places by binding rather than by a layout, so that the rows move in
        // the same step in which the state view comes or goes.
        header: FocusScope {
            width: ListView.view.width
            height: stateView.y
                    + (root.showsGrid ? root.gridTopGap + (root._showsEmptyNote ? emptyNote.height + 32 + (emptyActionsLoader.active ? emptyActionsLoader.height + 16 : 0) : 0)
                                      : stateView.height)
            focus: true

            // The contextual bar takes the action row's place while cards are picked: hidden,
            // its buttons also leave the focus chain.
            Flow {
                id: actionRow
                objectName: "actionRow"
                x: root.actionSpacing
                y: root.actionSpacing
                width: parent.width - 2 * root.actionSpacing
                spacing: root.actionSpacing
                visible: !selectionBar.visible

                OutlinedButton {
                    objectName: "refresh"
                    text: "refresh"
                    iconName: "refresh"
                    onClicked: root.refreshRequested()
                }
                OutlinedButton {
                    objectName: "add"
                    text: "add"
                    iconName: "add"
                    onClicked: root.addRequested()
                }
                Repeater {
                    model: root.actions.length
                    // An action the page hides has no width, and the row leaves it out.
                    Loader {
                        required property int index
                        sourceComponent: root.actions[index]
                    }
                }
            }

            Loader {
                id: filterLoader
                y: actionRow.visible ? actionRow.y + actionRow.height + root.actionSpacing : 0
                width: parent.width
                active: root.filters !== null
                focus: true
                sourceComponent: root.filters
            }

            StateView {
                id: stateView
                objectName: "stateView"
                y: filterLoader.y + filterLoader.height
                width: parent.width
                height: Math.max(120, grid.height - y - root.stateViewBottomGap)
                visible: !root.showsGrid
                status: root.status
                error: root.error
                promptColor: root.statePromptColor
                errorColor: root.stateErrorColor
            }

            StyledText {
                id: emptyNote
                objectName: "emptyNote"
                x: 16
                y: stateView.y + root.gridTopGap + 32
                width: parent.width - 32
                visible: root._showsEmptyNote
                role: "bodyLarge"
                color: Theme.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: root.emptyNote
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Loader {
                id: emptyActionsLoader
                objectName: "emptyActions"
                anchors.horizontalCenter: parent.horizontalCenter
                y: emptyNote.y + emptyNote.height + 16
                active: root._showsEmptyNote && root.emptyActions !== null
                visible: active
                sourceComponent: root.emptyActions
            }
        }

        delegate: Item {
            id: gridRow
            required property var cells
            required property bool startsGroup
            readonly property string heading: startsGroup && root.groupHeadingRole !== "" && cells.length > 0
                                              ? cells[0][root.groupHeadingRole] : ""
            width: ListView.view.width
            height: (heading !== "" ? groupHeading.height + 8 : 0) + metrics.cellHeight
            // The view only leaves a row kept for reuse out of the drawing; hidden, its cards
            // also leave the focus chain and what assistive technology is told is shown.
            ListView.onPooled: gridRow.visible = false
            ListView.onReused: gridRow.visible = true

            function cardAt(column) { return cards.itemAt(column) }

            StyledText {
                id: groupHeading
                objectName: "groupHeading"
                x: metrics.sidePadding + 4
                width: parent.width - 2 * x
                visible: gridRow.heading !== ""
                role: "titleSmall"
                color: Theme.primary
                text: gridRow.heading
                elide: Text.ElideMiddle
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Row {
                x: metrics.sidePadding
                y: gridRow.heading !== "" ? groupHeading.height + 8 : 0
                spacing: metrics.spacing
                // By count, so that a row whose records change keeps its cards and only
                // their contents are redrawn.
                Repeater {
                    id: cards
                    model: gridRow.cells.length
                    delegate: root.card
                    onItemAdded: function(index, item) {
                        item.width = Qt.binding(() => metrics.cellWidth)
                        item.height = Qt.binding(() => metrics.cellHeight)
                        item.cell = Qt.binding(() => gridRow.cells[index])
                        root._makePickable(item)
                    }
                }
            }
        }
    }

    // Ties a card to the picks and the keyboard, by the source row and the record's id of the
    // cell it shows now (a reused card shows another one later); read from the card itself,
    // which outlives nothing it refers to.
    function _makePickable(card) {
        const row = () => card.cell ? card.cell.index : -1
        const id = () => card.cell ? card.cell.id : ""
        card.pickable = true
        card.picking = Qt.binding(() => root.picks.count > 0)
        card.picked = Qt.binding(() => root.picks.revision >= 0 && root.picks.contains(id()))
        card.current = Qt.binding(() => keys.showsCurrent && keys.current === row())
        // One tab stop for the grid: its current card. A card stays one while it has the focus
        // (Qt refuses to take that away then), for the moment in which the focus moves on or a
        // reused card shows another record.
        card.focusPolicy = Qt.binding(() => keys.isTabStop(row()) || card.activeFocus ? Qt.StrongFocus : Qt.ClickFocus)
        card.focusTaken.connect(function() { keys.current = row() })
        // The picked card takes the focus, and so becomes the current one.
        card.pickToggled.connect(function() {
            card.forceActiveFocus(Qt.MouseFocusReason)
            root.picks.toggle(row())
        })
        card.pickExtended.connect(function() {
            card.forceActiveFocus(Qt.MouseFocusReason)
            root.picks.extendTo(row())
        })
    }

    Fab {
        objectName: "fab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        toolTip: "add"
        onClicked: root.addRequested()
    }
}
