import QtQuick
import Lorvan

// What the contextual bar of the entry list does with the picked entries. Every change to the
// server is one job of the job container (progress, Cancel, report, one reload at the end);
// the picked records are handed over in C++ (entriesOf), never as 10,000 JavaScript maps.
// Opening many links is asked in a snack bar; a deletion of many entries in a dialog that
// stays until it is answered. While a job runs, the actions that start one are unavailable
// (`unavailableReason` says why); one asked for anyway is refused aloud, never dropped.
Item {
    id: root

    property EntryFilterModel entries
    property GridSelection selection

    // Above this many links, opening them all is asked first.
    readonly property int openWithoutAsking: 10
    // Why the actions that start a job cannot be used now, empty when they can.
    readonly property string unavailableReason: BackgroundJob.busyReason

    function _plural(count, one, many) { return Counts.counted(count, one, many) }

    // Says why a job cannot start now, and answers whether it cannot.
    function _refused(kind) {
        const refusal = BackgroundJob.refusalOf(kind)
        if (refusal !== "")
            SnackBar.show(refusal)
        return refusal !== ""
    }

    function askTags(adding) {
        if (_refused(adding ? BackgroundJob.AddTags : BackgroundJob.RemoveTags))
            return
        pickerLoader.active = true
        // Taking tags off offers only the tags the picked entries carry.
        pickerLoader.item.ask(adding, selection.count, adding ? null : entries.entriesOf(selection)) // qmllint disable type
    }

    // The picked records are taken when asked: the answer deletes what the question named.
    function confirmDeletion() {
        if (_refused(BackgroundJob.DeleteEntries))
            return
        askDeletion.records = entries.entriesOf(selection)
        askDeletion.title = "Delete " + _plural(selection.count, "entry", "entries") + "?"
        askDeletion.open()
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

    // The picked links are checked whenever they were checked last: the user chose them.
    function checkLinks() {
        if (_refused(BackgroundJob.CheckLinks))
            return
        BackgroundJob.checkLinks(entries.entriesOf(selection), true)
    }

    // Each picked entry whose link moved for good is saved with the new address, once the user
    // says so; the others are left as they are, and the report says so.
    function useNewAddresses() {
        if (_refused(BackgroundJob.UseNewAddresses))
            return
        askNewAddresses.records = entries.entriesOf(selection)
        askNewAddresses.title = "Change the address of " + _plural(entries.movedCountOf(selection), "entry", "entries") + "?"
        askNewAddresses.open()
    }

    function copyLinks() {
        const urls = entries.urlsOf(selection)
        UrlOpener.copy(urls)
        SnackBar.show("Copied " + _plural(urls.length, "link", "links") + ".")
    }

    AlertDialog {
        id: askDeletion
        objectName: "confirmEntryDeletion"
        property list<entry> records
        text: "They are deleted on the server, with their notes. This cannot be undone."
        confirmText: "Delete"
        onConfirmed: {
            BackgroundJob.deleteEntries(records)
            records = []
        }
        onDismissed: records = []
    }

    AlertDialog {
        id: askNewAddresses
        objectName: "confirmNewAddresses"
        property list<entry> records
        text: "Each is saved on the server with the address its link moved to, its name, notes and tags kept."
        confirmText: "Change"
        onConfirmed: {
            BackgroundJob.useNewAddresses(records)
            records = []
        }
        onDismissed: records = []
    }

    // Made when asked and gone when closed.
    Loader {
        id: pickerLoader
        active: false
        sourceComponent: BulkTagPicker {
            options: TagCollection.tags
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
