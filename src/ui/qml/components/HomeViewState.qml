import QtQuick
import Lorvan

// The view state of both home pages (see EntryListViewState), kept for the whole run by the
// root view and started afresh by the home layouts.
QtObject {
    id: root

    readonly property EntryListViewState entries: EntryListViewState {}
    readonly property TagListViewState tags: TagListViewState {}

    function reset() {
        root.entries.reset()
        root.tags.reset()
    }
}
