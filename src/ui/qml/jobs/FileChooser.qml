import QtQuick
import QtQuick.Dialogs
import Lorvan

// The desktop's own file chooser where the platform has one (through the XDG portal or the
// GTK platform theme), Qt's own otherwise. Its own file, loaded by URL on first use, so that
// nothing of Qt Quick Dialogs loads before a file is chosen:
//   Loader { id: chooser; active: false; source: "qrc:/Lorvan/FileChooser.qml" }
//   chooser.active = true; chooser.item.chooseToOpen("Import bookmarks", filters)
// `chosen(url, filterIndex)` follows an accepted choice.
Item {
    id: root

    objectName: "fileChooser"

    // The dialog itself; tests set its selectedFile and accept it.
    readonly property alias dialog: dialog

    signal chosen(url file, int filterIndex)

    function chooseToOpen(title, filters) {
        dialog.title = title
        dialog.fileMode = FileDialog.OpenFile
        dialog.nameFilters = filters
        dialog.open()
    }

    // `suggested`: the file proposed (a URL); `filterIndex`: the filter selected at first.
    function chooseToSave(title, filters, filterIndex, suggested) {
        dialog.title = title
        dialog.fileMode = FileDialog.SaveFile
        dialog.nameFilters = filters
        dialog.selectedNameFilter.index = filterIndex
        dialog.selectedFile = suggested
        dialog.open()
    }

    FileDialog {
        id: dialog
        onAccepted: root.chosen(dialog.selectedFile, dialog.selectedNameFilter.index)
    }
}
