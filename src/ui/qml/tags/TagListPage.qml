import QtQuick
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// The "Tags" page of the home screen: the action row, then what TagCollection holds (a prompt to
// refresh, a spinner, the grid of tag cards, or the error text), and the add button in the
// lower trailing corner. The page keeps no state of its own: it redraws from TagCollection
// and only sends it events or opens the forms.
CardGridPage {
    id: root

    objectName: "TagListPage"
    gridName: "tagGrid"
    gridKind: GridMetrics.Tags
    records: tagModel
    picks: _view.picks
    emptyNote: TagCollection.tags.length === 0 ? "No tags yet."
               : tagModel.unusedOnly ? "Every tag is on at least one entry." : ""
    emptyActions: TagCollection.tags.length > 0 ? null : firstTag

    Component {
        id: firstTag
        FilledButton {
            objectName: "emptyAdd"
            text: "Add"
            iconName: "add"
            onClicked: Navigation.createTag()
        }
    }
    status: TagCollection.status
    error: TagCollection.error
    gridTopGap: 8

    // The view this page shows: its own, unless the home screen hands in one that outlives the
    // page (see TagListViewState).
    property TagListViewState viewState: null
    // Compared with null outright: Qt 6.4's compiled QML takes a null object for one that is there.
    readonly property TagListViewState _view: viewState !== null ? viewState : ownView
    readonly property TagListModel tagModel: _view.tags

    TagListViewState {
        id: ownView
    }

    // The bar can outlive the card and the page: it keeps the tag and the container itself,
    // so "Delete" removes the tag it names whatever the grid shows by then.
    function _confirmDeletion(tag) {
        const bloc = TagCollection
        const named = tag
        SnackBar.show("Do you want to delete Tag " + named.name + "?", {
            action: "Delete",
            onAction: function() { bloc.deleteTag(named) }
        })
    }

    // Every picked tag in one job; the server takes them off their entries too. Asked in a
    // dialog that stays until answered; while another job runs, refused aloud.
    function _confirmPickedDeletion() {
        const refusal = BackgroundJob.refusalOf(BackgroundJob.DeleteTags)
        if (refusal !== "") {
            SnackBar.show(refusal)
            return
        }
        askPickedDeletion.tags = tagModel.tagsOf(root.picks)
        askPickedDeletion.title = "Delete " + Counts.counted(root.picks.count, "tag", "tags") + "?"
        askPickedDeletion.open()
    }

    AlertDialog {
        id: askPickedDeletion
        objectName: "confirmTagDeletion"
        property list<tag> tags
        text: "They are deleted on the server and taken off every entry that carries them."
        confirmText: "Delete"
        onConfirmed: {
            BackgroundJob.deleteTags(tags)
            tags = []
        }
        onDismissed: tags = []
    }

    onRefreshRequested: TagCollection.refresh()
    onAddRequested: Navigation.createTag()
    onOpenRequested: function(row) { Navigation.editTag(tagModel.tagAt(row)) }
    onDeleteRequested: function(row) { _confirmDeletion(tagModel.tagAt(row)) }
    onPickedDeleteRequested: _confirmPickedDeletion()

    selectionActions: [
        IconButton { objectName: "bulkDeleteTags"; iconName: "delete"; toolTip: "Delete"; unavailableReason: BackgroundJob.busyReason; onClicked: root._confirmPickedDeletion() }
    ]

    // Only the tags that no entry carries, to delete them one by one.
    actions: Component {
        ToggleButton {
            objectName: "unusedButton"
            text: "Unused"
            iconName: checked ? "check" : "label_off"
            checked: tagModel.unusedOnly
            onToggled: tagModel.unusedOnly = checked
        }
    }

    card: Component {
        TagCard {
            property var cell
            name: cell ? cell.name : ""
            // While tags are picked a tap picks too.
            onClicked: picking ? pickToggled() : Navigation.editTag(cell.tag)
            onPressAndHold: root._confirmDeletion(cell.tag)
        }
    }
}
