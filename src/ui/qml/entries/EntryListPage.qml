import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Lorvan

// The first page of the home screen: "refresh" and "add", the search field and the tag
// selector, then the entries of EntryCollection as a grid of cards, narrowed by the search text
// and by every picked tag. One column scrolls as a whole; only the grid rows in view exist,
// so a list of 100,000 entries costs what a screenful does.
//
// The grid is drawn again (with the search field's text of that moment) when typing pauses
// for the search delay, when the picked tags change, when EntryCollection delivers a state, and
// when the page's width changes.
FocusScope {
    id: root

    objectName: "EntryListPage"

    readonly property bool _isMediumScreen: Breakpoints.isMediumScreen(root.Window.width)
    readonly property bool _showsGrid: EntryCollection.status === ListStatus.Ready
    // Kept in step with the search field, which lives in the grid's header.
    property string _searchFieldText: ""
    // In the narrow layout both home pages stay alive side by side: only the one in view takes
    // the page's keyboard shortcuts.
    readonly property bool _inView: !root.T.SwipeView.view || root.T.SwipeView.isCurrentItem
    readonly property alias filteredEntries: filtered
    readonly property alias selectedTags: selectedTags

    function _redraw() {
        filtered.searchText = root._searchFieldText
    }

    function _takeEntries() {
        _redraw()
        if (_showsGrid)
            filtered.setEntriesFrom(EntryCollection)
    }

    function _openCreatePage() {
        Navigation.createEntry()
    }

    function _refresh() {
        EntryCollection.refresh()
    }

    function _focusSearch() {
        grid.positionViewAtBeginning()
        if (grid.headerItem)
            grid.headerItem.focusSearch()
    }

    Component.onCompleted: {
        if (TagCollection.status === ListStatus.Ready)
            selectedTags.keepOnlyAvailable(TagCollection.tagRecords)
        _takeEntries()
    }
    // The models below go before the grid when the page is destroyed; the grid lets go of
    // them first, so that rows still being made are dropped while their model is intact.
    Component.onDestruction: grid.model = null
    onWidthChanged: _redraw()

    Connections {
        target: EntryCollection
        function onDelivered(status) { root._takeEntries() }
    }

    Connections {
        target: TagCollection
        function onDelivered(status) {
            // A tag that is gone cannot be unpicked in the menu any more: drop it, and show
            // the others under their current names.
            if (status === ListStatus.Ready)
                selectedTags.keepOnlyAvailable(TagCollection.tagRecords)
        }
    }

    TagSelection {
        id: selectedTags
        onSelectionChanged: {
            root._redraw()
            filtered.tagIds = ids
        }
    }

    SearchDelay {
        id: searchDelay
        onSettled: root._redraw()
    }

    EntryFilterModel {
        id: filtered
    }

    GridMetrics {
        id: metrics
        kind: GridMetrics.Entries
        width: grid.width
    }

    GridRowModel {
        id: rows
        // Outside the data state the page shows its state text in place of any cell.
        sourceModel: root._showsGrid ? filtered : null
        columns: metrics.columns
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: root._inView && root.visible
        onActivated: root._focusSearch()
    }
    Shortcut {
        sequence: "Ctrl+N"
        enabled: root._inView && root.visible
        onActivated: root._openCreatePage()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: root._inView && root.visible
        onActivated: root._refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ListView {
        id: grid
        objectName: "entryGrid"
        anchors.fill: parent
        focus: true
        clip: true
        spacing: metrics.spacing
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 88 // room to scroll the last row clear of the floating button
        model: rows
        reuseItems: true
        // Rows are made when they come into view, from the pool: rows made ahead in the
        // background could still be under way when a filter or a reload takes them away, and
        // the view then cancels a row its model no longer has ("DelegateModel::cancel: index
        // out range").
        cacheBuffer: 0
        // No current row: a row taking the focus would pull it out of the search field
        // whenever the grid fills again under the user's typing.
        currentIndex: -1
        keyNavigationEnabled: false
        T.ScrollBar.vertical: VerticalScrollBar {}

        header: FocusScope {
            id: header
            width: ListView.view.width
            height: headerColumn.implicitHeight
            focus: true

            function focusSearch() { searchField.forceActiveFocus() }

            ColumnLayout {
                id: headerColumn
                width: parent.width
                spacing: 0

                Flow {
                    objectName: "actionRow"
                    Layout.fillWidth: true
                    Layout.margins: 10
                    spacing: 10

                    OutlinedButton {
                        objectName: "refresh"
                        text: "refresh"
                        iconName: "refresh"
                        onClicked: root._refresh()
                    }
                    OutlinedButton {
                        objectName: "add"
                        text: "add"
                        iconName: "add"
                        onClicked: root._openCreatePage()
                    }
                    // Only the entries whose URL is held more than once, each URL's together;
                    // for this session only, nothing is stored.
                    OutlinedButton {
                        objectName: "duplicates"
                        text: "Duplicates"
                        iconName: checked ? "check" : "content_copy"
                        checkable: true
                        checked: filtered.duplicatesOnly
                        containerColor: checked ? Theme.secondaryContainer : "transparent"
                        contentColor: checked ? Theme.onSecondaryContainer : Theme.primary
                        Accessible.checkable: true
                        Accessible.checked: checked
                        onToggled: filtered.duplicatesOnly = checked
                    }
                }

                // Side by side, sharing the width, in a wide window; stacked otherwise. The
                // search field keeps its place while the selector is absent.
                Item {
                    id: filterArea
                    objectName: "filterArea"
                    readonly property real _fieldWidth: root._isMediumScreen ? (width - 20) / 2 : width
                    Layout.fillWidth: true
                    Layout.leftMargin: 10
                    Layout.rightMargin: 10
                    Layout.topMargin: 6
                    Layout.bottomMargin: 20
                    implicitHeight: root._isMediumScreen || !tagSelector.visible
                                    ? searchField.height : tagSelector.y + tagSelector.height

                    OutlinedTextField {
                        id: searchField
                        objectName: "search"
                        width: filterArea._fieldWidth
                        focus: true
                        label: "Search"
                        onTextChanged: {
                            root._searchFieldText = text
                            searchDelay.value = text
                        }
                    }
                    TagSelector {
                        id: tagSelector
                        objectName: "tagSelector"
                        x: root._isMediumScreen ? filterArea.width - width : 0
                        y: root._isMediumScreen ? 0 : searchField.height + 16
                        width: filterArea._fieldWidth
                        // Absent while the tags load or failed; the picks go on filtering.
                        visible: TagCollection.status === ListStatus.Ready
                        selection: selectedTags
                        options: TagCollection.tagRecords
                    }
                }

                StateView {
                    objectName: "stateView"
                    visible: !root._showsGrid
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(120, grid.height - filterArea.y - filterArea.height - 40)
                    status: EntryCollection.status
                    error: EntryCollection.error
                    promptColor: Theme.onSurface
                    errorColor: Theme.onSurface
                }
            }
        }

        delegate: Item {
            id: gridRow
            required property var cells
            width: ListView.view.width
            height: metrics.cellHeight
            // The view only leaves a row kept for reuse out of the drawing; hidden, its cards
            // also leave the focus chain and what assistive technology is told is shown.
            ListView.onPooled: gridRow.visible = false
            ListView.onReused: gridRow.visible = true

            Row {
                x: metrics.sidePadding
                spacing: metrics.spacing
                // By count, so that a row whose entries change keeps its cards and only
                // their contents are redrawn.
                Repeater {
                    model: gridRow.cells.length
                    EntryListCard {
                        required property int index
                        width: metrics.cellWidth
                        height: metrics.cellHeight
                        entry: gridRow.cells[index] ? gridRow.cells[index].entry : ({})
                    }
                }
            }
        }
    }

    Fab {
        objectName: "fab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        toolTip: "add"
        onClicked: root._openCreatePage()
    }
}
