import QtQuick
import QtQuick.Dialogs

// The desktop's own file chooser where the platform has one (through the XDG portal or the
// GTK platform theme), Qt's own otherwise. Its own file, loaded by URL on first use, so that
// nothing of Qt Quick Dialogs loads before a file is chosen:
//   Loader { id: chooser; active: false; source: "qrc:/Lorvan/FileChooser.qml" }
//   chooser.active = true; chooser.item.chooseToOpen("Import bookmarks", filters, folder)
// `chosen(url, filterIndex)` follows an accepted choice; the index is into the filters given.
Item {
    id: root

    objectName: "fileChooser"

    // The dialog itself; tests set its selectedFile and accept it.
    readonly property alias dialog: dialog

    // The dialog's filters in the caller's numbering, the one to show first at the front.
    property var _order: []

    signal chosen(url file, int filterIndex)

    function chooseToOpen(title, filters, folder) {
        dialog.title = title
        dialog.fileMode = FileDialog.OpenFile
        dialog.acceptLabel = "Open"
        root._showFilters(filters, 0)
        dialog.currentFolder = folder
        dialog.open()
    }

    // `suggested`: the file proposed (a URL); `filterIndex`: the filter selected at first.
    function chooseToSave(title, filters, filterIndex, suggested) {
        dialog.title = title
        dialog.fileMode = FileDialog.SaveFile
        // Qt's own chooser labels its button "Open" in every mode unless told otherwise.
        dialog.acceptLabel = "Save"
        root._showFilters(filters, filterIndex)
        dialog.selectedFile = suggested
        dialog.open()
    }

    // Qt's own chooser shows its first filter whatever index is selected before it opens, and
    // would hide the very file it proposes: the chosen filter goes first instead.
    function _showFilters(filters, first) {
        const order = [first]
        for (let i = 0; i < filters.length; ++i) {
            if (i !== first)
                order.push(i)
        }
        root._order = order
        dialog.nameFilters = order.map(i => filters[i])
    }

    FileDialog {
        id: dialog
        onAccepted: root.chosen(dialog.selectedFile, root._order[dialog.selectedNameFilter.index] ?? 0)
    }
}
