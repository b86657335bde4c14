import QtQuick
import Lorvan

// What the contextual bar of the entry list does with the picked entries. Every change to the
// server is one job of the job container (progress, Cancel, report, one reload at the end);
// the picked records are handed over in C++ (entriesOf), never as 10,000 JavaScript maps.
// Confirmations are snack bars with one action, as a single deletion asks.
Item {
    id: root

    property EntryFilterModel entries
    property GridSelection selection

    // Above this many links, opening them all is asked first.
    readonly property int openWithoutAsking: 10

    function _plural(count, one, many) { return count + " " + (count === 1 ? one : many) }

    function askTags(adding) {
        pickerLoader.active = true
        pickerLoader.item.ask(adding, selection.count) // qmllint disable type
    }

    function confirmDeletion() {
        const records = entries.entriesOf(selection)
        const count = selection.count
        SnackBar.show("Delete " + _plural(count, "entry", "entries") + "?", {
            action: "Delete",
            onAction: function() { BackgroundJob.deleteEntries(records) }
        })
    }

    function openLinks() {
        const urls = entries.urlsOf(selection)
        if (urls.length <= openWithoutAsking) {
            UrlOpener.openAll(urls)
            return
        }
        SnackBar.show("Open " + _plural(urls.length, "link", "links") + " in the browser?", {
            action: "Open",
            onAction: function() { UrlOpener.openAll(urls) }
        })
    }

    // The export screen for the picked entries alone, as they are now.
    function exportPicked() {
        Navigation.openExport(entries.entriesOf(selection))
    }

    function copyLinks() {
        const urls = entries.urlsOf(selection)
        UrlOpener.copy(urls)
        SnackBar.show("Copied " + _plural(urls.length, "link", "links") + ".")
    }

    // Made when asked and gone when closed: its tag field must not stand beside the page's own.
    Loader {
        id: pickerLoader
        active: false
        sourceComponent: BulkTagPicker {
            options: TagCollection.tagRecords
            onClosed: Qt.callLater(function() { pickerLoader.active = false }) // qmllint disable type
            onChosen: function(adding, tags) {
                const records = root.entries.entriesOf(root.selection)
                if (adding)
                    BackgroundJob.addTags(records, tags)
                else
                    BackgroundJob.removeTags(records, tags)
            }
        }
    }
}
