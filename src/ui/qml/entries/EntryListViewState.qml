import QtQuick
import Lorvan

// What the entry list page shows of the entries beyond the container's list: the search text,
// the picked tags, the Duplicates or Link health view and the picked cards. The home screen holds it rather
// than the page, so that a resize across the narrow/wide switch, which makes the page anew,
// keeps the user's view; the home screen starts it afresh where the page itself is meant to
// start afresh (a new sign-in, another destination of the rail).
QtObject {
    id: root

    property string searchText: ""
    readonly property TagSelection selectedTags: TagSelection {}
    readonly property EntryFilterModel filtered: EntryCollection.shown
    readonly property GridSelection picks: GridSelection {
        model: root.filtered
    }

    function reset() {
        root.picks.clear()
        root.searchText = ""
        root.selectedTags.tagList = []
        root.filtered.searchText = ""
        root.filtered.tagIds = []
        root.filtered.duplicatesOnly = false
        root.filtered.linkHealthOnly = false
    }
}
