import QtQuick
import Lorvan

// Export of the whole collection as the server holds it, or, while the list page's search or
// tag filter is on, of only the entries it shows: choose that, the format, then the file in
// the save chooser (its filter follows the format; a name ending in .html or .json decides).
// Opened from the contextual bar of the list page, it writes the picked entries and nothing
// else. The file is written off the user-interface thread; the outcome shows here and in the
// window's job bar.
//   Navigation.openExport()
//   Navigation.openExport(entries.entriesOf(selection))
ScreenPage {
    id: root

    objectName: "ExportPage"

    property int format: BackgroundJob.NetscapeHtml
    // The list page's entries as shown.
    readonly property EntryFilterModel shownEntries: EntryCollection.shown
    readonly property bool _filtered: shownEntries.searchText !== "" || shownEntries.tagIds.length > 0
    property bool onlyShown: false
    // The picked entries as taken when the screen was asked for (set by
    // Navigation.openExport(entries)), and how many; then they are all that is written.
    property var pickedEntries
    property int pickedCount: 0
    readonly property bool _exportsPicked: pickedEntries !== undefined
    readonly property bool _exportsShown: onlyShown && _filtered && !_exportsPicked

    readonly property int status: BackgroundJob.status
    readonly property bool _ours: BackgroundJob.kind === BackgroundJob.Export
    readonly property bool _writing: BackgroundJob.busy && _ours
    readonly property bool _otherJob: BackgroundJob.busy && !_writing
    property bool _asked: false

    title: "Export bookmarks"

    readonly property var _filters: ["Netscape bookmark file (*.html)", "Lorvan JSON (*.json)"]

    function chooseFile() {
        chooser.active = true
        chooser.item.chooseToSave("Export bookmarks", root._filters, root.format, // qmllint disable type
            JobFiles.suggestedFile(root.format === BackgroundJob.LorvanJson ? "lorvan-bookmarks.json"
                                                                                 : "lorvan-bookmarks.html"))
    }

    // The outcome was seen here: the bar need not tell it again.
    Component.onDestruction: {
        if (root._asked && (status === BackgroundJob.Exported || (status === BackgroundJob.Failed && _ours)))
            BackgroundJob.dismiss()
    }

    Loader {
        id: chooser
        active: false
        source: "qrc:/Lorvan/FileChooser.qml"
    }
    Connections {
        target: chooser.item
        function onChosen(file, filterIndex) {
            const chosen = JobFiles.formatOfFile(file, filterIndex === 1 ? BackgroundJob.LorvanJson
                                                                               : BackgroundJob.NetscapeHtml)
            root._asked = true
            const named = JobFiles.withExtension(file, chosen)
            if (root._exportsPicked)
                BackgroundJob.exportPickedTo(named, chosen, root.pickedEntries)
            else if (root._exportsShown)
                BackgroundJob.exportShownTo(named, chosen, root.shownEntries)
            else
                BackgroundJob.exportTo(named, chosen)
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            y: 16
            width: Math.min(parent.width - 32, 560)
            spacing: 8

            StyledText {
                objectName: "exportScope"
                width: parent.width
                role: "bodyLarge"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: root._exportsPicked
                      ? (root.pickedCount === 1
                         ? "The selected entry, with its name, URL, notes and tags, is written to one file."
                         : "The " + Counts.grouped(root.pickedCount) + " selected entries, with names, URLs, notes and tags, are written to one file.")
                      : root._exportsShown
                      ? "The entries shown now, with names, URLs, notes and tags, are written to one file."
                      : "The whole collection, with names, URLs, notes and tags, is written to one file."
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // A column of its own: its buttons exclude each other, not the format's.
            Column {
                width: parent.width
                spacing: 8
                visible: root._filtered && !root._exportsPicked

                StyledText {
                    topPadding: 8
                    role: "titleSmall"
                    text: "Entries"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                RadioButton {
                    objectName: "exportWholeCollection"
                    width: parent.width
                    text: "The whole collection"
                    checked: !root.onlyShown
                    onClicked: root.onlyShown = false
                }
                RadioButton {
                    objectName: "exportOnlyShown"
                    width: parent.width
                    readonly property int _count: root.shownEntries ? root.shownEntries.count : 0
                    text: "Only the " + (_count === 1 ? "entry" : Counts.counted(_count, "entry", "entries")) + " shown now"
                    checked: root.onlyShown
                    onClicked: root.onlyShown = true
                }
            }
            StyledText {
                topPadding: 8
                role: "titleSmall"
                text: "Format"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            RadioButton {
                objectName: "formatNetscape"
                width: parent.width
                text: "Netscape bookmark file (HTML), for browsers"
                checked: root.format === BackgroundJob.NetscapeHtml
                onClicked: root.format = BackgroundJob.NetscapeHtml
            }
            RadioButton {
                objectName: "formatJson"
                width: parent.width
                text: "Lorvan JSON, keeps everything"
                checked: root.format === BackgroundJob.LorvanJson
                onClicked: root.format = BackgroundJob.LorvanJson
            }
            Item { width: 1; height: 8 }
            FilledButton {
                objectName: "chooseExportFile"
                enabled: !BackgroundJob.busy
                busy: root._writing
                text: "Export…"
                iconName: "file_download"
                onClicked: root.chooseFile()
            }
            StyledText {
                objectName: "exportMessage"
                width: parent.width
                topPadding: 8
                role: "bodyLarge"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                visible: text !== ""
                color: root.status === BackgroundJob.Failed ? Theme.error : Theme.onSurfaceVariant
                text: root._otherJob ? (BackgroundJob.title || "A job") + " is under way. Wait for it to end, or cancel it, before exporting."
                    : !root._asked ? ""
                    : root._writing ? "Writing " + BackgroundJob.fileName + "…"
                    : root.status === BackgroundJob.Exported
                      ? "Exported " + Counts.grouped(BackgroundJob.exportedCount) + (BackgroundJob.exportedCount === 1 ? " entry" : " entries")
                        + " to " + BackgroundJob.fileName + "."
                    : root.status === BackgroundJob.Failed ? BackgroundJob.error
                    : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
