import QtQuick
import Lorvan

// What the tag list page shows beyond the container's list: the Unused view and the picked
// cards; held by the home screen for the same reason as EntryListViewState.
QtObject {
    id: root

    readonly property TagListModel tags: TagCollection.shown
    readonly property GridSelection picks: GridSelection {
        model: root.tags
    }

    function reset() {
        root.picks.clear()
        root.tags.unusedOnly = false
    }
}
