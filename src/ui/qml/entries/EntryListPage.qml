import QtQuick
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// The first page of the home screen: "refresh" and "add", the search field and the tag
// selector, then the entries of EntryCollection as a grid of cards, narrowed by the search text
// and by every picked tag.
//
// The grid is drawn again (with the search field's text of that moment) when typing pauses
// for the search delay, when the picked tags change, when EntryCollection delivers a state, and
// when the page's width changes.
CardGridPage {
    id: root

    objectName: "EntryListPage"
    gridName: "entryGrid"
    gridKind: GridMetrics.Entries
    records: filtered
    // The duplicates view shows each shared link once, over the entries that hold it; the
    // Link health view each of its groups ("Broken", "Moved", "Unsure", "Not checked").
    readonly property bool _healthView: filtered.linkHealthOnly
    groupRole: _healthView ? "linkHealth" : filtered.duplicatesOnly ? "duplicateGroup" : ""
    groupHeadingRole: _healthView ? "linkHealthHeading" : "url"
    status: EntryCollection.status
    error: EntryCollection.error
    actionSpacing: 10
    stateViewBottomGap: 20
    statePromptColor: Theme.onSurface
    stateErrorColor: Theme.onSurface
    emptyNote: EntryCollection.entryCount === 0 ? "No entries yet."
               : _healthView && !filtered.linkHealthKnown ? "Reading the results of link checks…"
               : _healthView && root._searchFieldText === "" && selectedTags.count === 0 ? "Every link was checked and found working."
               : filtered.duplicatesOnly && root._searchFieldText === "" && selectedTags.count === 0 ? "No two entries share a URL."
               // A view left empty by the search itself says so first, as the list does.
               // (Looked through when the search, the tags or the view change. Not on the list's
               // count: that changes before the grid takes the change in, and the grid's
               // empty note, which reads both, would then run into itself.)
               : (_healthView || filtered.duplicatesOnly)
                 && filtered.matchesAny(filtered.searchText, filtered.tagIds)
               ? (_healthView ? "None of the entries that match has a broken, moved, unsure or unchecked link."
                              : "No two of the entries that match share a URL.")
               : root._searchFieldText !== "" && selectedTags.count > 0 ? "No entries match the search and the picked tags."
               : root._searchFieldText !== "" ? "No entries match the search."
               : "No entries carry every picked tag."
    // A new collection: the two ways to fill it.
    emptyActions: EntryCollection.entryCount > 0 ? null : firstSteps

    Component {
        id: firstSteps
        Row {
            spacing: 12
            FilledButton {
                objectName: "emptyAdd"
                text: "Add"
                iconName: "add"
                onClicked: Navigation.createEntry()
            }
            OutlinedButton {
                objectName: "emptyImport"
                text: "Import…"
                iconName: "file_upload"
                onClicked: Navigation.openImport()
            }
        }
    }

    readonly property bool _isMediumScreen: Breakpoints.isMediumScreen(root.Window.width)
    // The view this page shows: its own, unless the home screen hands in one that outlives the
    // page (see EntryListViewState).
    property EntryListViewState viewState: null
    // Compared with null outright: Qt 6.4's compiled QML takes a null object for one that is there.
    readonly property EntryListViewState _view: viewState !== null ? viewState : ownView
    readonly property EntryFilterModel filtered: _view.filtered
    readonly property TagSelection selectedTags: _view.selectedTags
    // Kept in step with the search field, which lives in the grid's header.
    readonly property string _searchFieldText: _view.searchText
    readonly property EntryFilterModel filteredEntries: filtered

    function _redraw() {
        filtered.searchText = root._searchFieldText
    }

    onRefreshRequested: EntryCollection.refresh()
    onAddRequested: Navigation.createEntry()
    onOpenRequested: function(row) { Navigation.openEntry(filtered.entry(row)) }
    onDeleteRequested: function(row) { _confirmDeletion(filtered.entry(row)) }
    onPickedDeleteRequested: bulk.confirmDeletion()

    // As a long press on the card asks.
    function _confirmDeletion(record) {
        const entries = EntryCollection
        SnackBar.show("Do you want to delete Entry " + record.name + "?", {
            action: "Delete",
            onAction: function() { entries.deleteEntry(record) }
        })
    }

    EntryBulkActions {
        id: bulk
        entries: root.filtered
        selection: root.picks
    }

    picks: _view.picks

    EntryListViewState {
        id: ownView
    }

    selectionActions: [
        IconButton { objectName: "bulkAddTags"; iconName: "new_label"; toolTip: "Add tags"; unavailableReason: bulk.unavailableReason; onClicked: bulk.askTags(true) },
        IconButton { objectName: "bulkRemoveTags"; iconName: "label_off"; toolTip: "Remove tags"; unavailableReason: bulk.unavailableReason; onClicked: bulk.askTags(false) },
        IconButton { objectName: "bulkOpen"; iconName: "open_in_browser"; toolTip: "Open in browser"; onClicked: bulk.openLinks() },
        IconButton { objectName: "bulkCopy"; iconName: "content_copy"; toolTip: "Copy URLs"; onClicked: bulk.copyLinks() },
        // A narrow bar keeps its room for the count: Export… is in "More actions" there.
        IconButton { objectName: "bulkExport"; iconName: "file_download"; toolTip: "Export…"; visible: root._isMediumScreen; onClicked: bulk.exportPicked() },
        IconButton { objectName: "bulkDelete"; iconName: "delete"; toolTip: "Delete"; unavailableReason: bulk.unavailableReason; onClicked: bulk.confirmDeletion() },
        IconButton { objectName: "bulkMore"; iconName: "more_vert"; toolTip: "More actions"; onClicked: moreActions.popup(this, width - moreActions.width, height) }
    ]

    Menu {
        id: moreActions
        objectName: "bulkMoreMenu"
        MenuItem {
            objectName: "bulkExportItem"
            text: "Export…"
            iconName: "file_download"
            // Where the bar has room, Export… is one of its buttons.
            visible: !root._isMediumScreen
            height: visible ? implicitHeight : 0
            onTriggered: bulk.exportPicked()
        }
        MenuItem {
            objectName: "bulkCheckLinks"
            iconName: "fact_check"
            // In the Link health view the picked links have been looked at before.
            text: root._healthView ? "Check again" : "Check links"
            unavailableReason: bulk.unavailableReason
            onTriggered: bulk.checkLinks()
        }
        MenuItem {
            objectName: "bulkUseNewAddress"
            text: "Use the new address"
            iconName: "published_with_changes"
            visible: root._healthView
            height: visible ? implicitHeight : 0
            unavailableReason: bulk.unavailableReason !== "" ? bulk.unavailableReason
                               : root.picks.revision >= 0 && root.filtered.movedCountOf(root.picks) === 0 ? "None of the picked links moved for good"
                               : ""
            onTriggered: bulk.useNewAddresses()
        }
    }

    Component.onCompleted: {
        if (TagCollection.status === ListStatus.Ready)
            selectedTags.keepOnly(TagCollection.tags)
        _redraw()
    }
    onWidthChanged: _redraw()

    Connections {
        target: EntryCollection
        // A new list is filtered with the text the field holds now, even before typing pauses.
        function onDelivered(status) { root._redraw() }
    }

    Connections {
        target: TagCollection
        function onDelivered(status) {
            // A tag that is gone cannot be unpicked in the menu any more: drop it, and show
            // the others under their current names.
            if (status === ListStatus.Ready)
                selectedTags.keepOnly(TagCollection.tags)
        }
    }

    Connections {
        target: root.selectedTags
        function onSelectionChanged() {
            root._redraw()
            root.filtered.tagIds = root.selectedTags.ids
        }
    }

    SearchDelay {
        id: searchDelay
        onSettled: root._redraw()
    }

    actions: [
        // Only the entries whose URL is held more than once, each URL's together; for this
        // session only, nothing is stored.
        Component {
            ToggleButton {
                objectName: "duplicates"
                text: "Duplicates"
                iconName: checked ? "check" : "content_copy"
                checked: filtered.duplicatesOnly
                onToggled: filtered.duplicatesOnly = checked
            }
        },
        // The entries whose links were found broken, moved or unsure at their latest check,
        // and those never checked. A narrow row has no room for it: there the drawer's
        // "Link health" turns the view on, and the button shows while it is on.
        Component {
            ToggleButton {
                objectName: "linkHealth"
                text: "Link health"
                iconName: checked ? "check" : "link_off"
                visible: root._isMediumScreen || checked
                width: visible ? implicitWidth : 0
                checked: filtered.linkHealthOnly
                onToggled: filtered.linkHealthOnly = checked
            }
        },
        Component {
            OutlinedButton {
                objectName: "checkLinks"
                text: "Check links…"
                iconName: "fact_check"
                visible: root._healthView
                width: visible ? implicitWidth : 0
                onClicked: askCheck.ask()
            }
        }
    ]

    CheckLinksDialog {
        id: askCheck
        entries: root.filtered
    }

    // Side by side, sharing the width, in a wide window; stacked otherwise. The search field
    // keeps its place while the selector is absent.
    filters: Component {
        Item {
            id: filterArea
            objectName: "filterArea"
            readonly property real _fieldWidth: root._isMediumScreen ? (fields.width - 20) / 2 : fields.width
            implicitHeight: 6 + fields.implicitHeight + 20

            Shortcut {
                sequence: "Ctrl+F"
                enabled: root.inView && root.visible
                onActivated: {
                    root.showHeader()
                    searchField.forceActiveFocus()
                }
            }

            Item {
                id: fields
                x: 10
                y: 6
                width: parent.width - 20
                implicitHeight: root._isMediumScreen || !tagSelector.visible
                                ? searchField.height : tagSelector.y + tagSelector.height

                OutlinedTextField {
                    id: searchField
                    objectName: "search"
                    width: filterArea._fieldWidth
                    focus: true
                    label: "Search"
                    // What was typed before the page was made anew (a resize across the
                    // narrow/wide switch) is back in the field, and in the grid at once.
                    Component.onCompleted: {
                        text = root._searchFieldText
                        searchDelay.value = text
                    }
                    onTextChanged: {
                        root._view.searchText = text
                        searchDelay.value = text
                    }
                }
                TagSelector {
                    id: tagSelector
                    objectName: "tagSelector"
                    x: root._isMediumScreen ? fields.width - width : 0
                    y: root._isMediumScreen ? 0 : searchField.height + 16
                    width: filterArea._fieldWidth
                    // Absent while the tags load or failed; the picks go on filtering.
                    visible: TagCollection.status === ListStatus.Ready
                    selection: selectedTags
                    options: TagCollection.tags
                }
            }
        }
    }

    card: Component {
        EntryListCard {
            property var cell
            entry: cell ? cell.entry : null
            linkReason: cell && root._healthView ? cell.linkReason : ""
            checkedWhen: cell && root._healthView ? cell.linkCheckedWhen : ""
        }
    }
}
