import QtQuick
import QtQuick.Dialogs
import Lorvan

// The desktop's own file chooser where the platform has one (through the XDG portal or the
// GTK platform theme), Qt's own otherwise. Its own file, loaded by URL on first use, so that
// nothing of Qt Quick Dialogs loads before a file is chosen:
//   Loader { id: chooser; active: false; source: "qrc:/Lorvan/FileChooser.qml" }
//   chooser.active = true; chooser.item.chooseToOpen("Import bookmarks", filters, folder)
// `chosen(url, filterIndex)` follows an accepted choice with a local file's URL; the index is
// into the filters given. A name saved without extension gets the chosen filter's; an
// existing file is replaced only once the user said so; a folder that does not exist is said
// to, and nothing is chosen. Each chooser (by its title) opens again in the folder last chosen
// in, and the focus goes back to what had it before.
Item {
    id: root

    objectName: "fileChooser"

    // The dialog itself; tests set its selectedFile and accept it.
    readonly property alias dialog: dialog

    // The dialog's filters in the caller's numbering, the one to show first at the front.
    property var _order: []
    property bool _saving: false
    // Whether Qt's own chooser is shown, which, unlike the desktop's, never asks before
    // replacing a file.
    property bool _qtChooser: false
    property Item _opener: null
    property url _replaced
    property int _replacedFilter: 0
    property url _unplaced

    signal chosen(url file, int filterIndex)

    function chooseToOpen(title, filters, folder) {
        dialog.title = title
        dialog.fileMode = FileDialog.OpenFile
        dialog.acceptLabel = "Open"
        root._saving = false
        root._showFilters(filters, 0)
        dialog.currentFolder = ChosenFile.folderFor(title, folder)
        root._open()
    }

    // `suggested`: the file proposed (a URL); `filterIndex`: the filter selected at first.
    function chooseToSave(title, filters, filterIndex, suggested) {
        dialog.title = title
        dialog.fileMode = FileDialog.SaveFile
        // Qt's own chooser labels its button "Open" in every mode unless told otherwise.
        dialog.acceptLabel = "Save"
        root._saving = true
        root._showFilters(filters, filterIndex)
        dialog.selectedFile = ChosenFile.fileFor(title, suggested)
        root._open()
    }

    function _open() {
        if (!root._opener && root._onThisScreen(root.Window.activeFocusItem))
            root._opener = root.Window.activeFocusItem
        dialog.open()
        root._qtChooser = ChosenFile.mendQtChooser(dialog)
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

    function _accepted() {
        const shown = dialog.selectedNameFilter.index
        const filterIndex = root._order[shown] ?? 0
        const answered = ChosenFile.localFile(dialog.selectedFile)
        if (!root._saving) {
            root._finish(answered, filterIndex)
            return
        }
        const file = ChosenFile.withFilterExtension(answered, dialog.nameFilters[shown] ?? "", dialog.nameFilters)
        // Never written elsewhere instead (Qt's chooser takes any path typed).
        if (ChosenFile.missingFolder(file) !== "") {
            root._unplaced = file
            noFolder.open()
            return
        }
        // The desktop's chooser asked about the very name it answered.
        if (ChosenFile.exists(file) && (root._qtChooser || file.toString() !== answered.toString())) {
            root._replaced = file
            root._replacedFilter = filterIndex
            replace.open()
            return
        }
        root._finish(file, filterIndex)
    }

    function _finish(file, filterIndex) {
        ChosenFile.remember(dialog.title, file)
        root._giveFocusBack()
        root.chosen(file, filterIndex)
    }

    // A chooser opened by the screen itself, as it opens, was opened by nothing on it.
    function _onThisScreen(item) {
        const screen = root.parent ? root.parent.parent : null
        for (let up = item; up; up = up.parent) {
            if (up === screen)
                return true
        }
        return false
    }

    // To what opened the chooser, or else into its screen, where Escape and Tab work again.
    function _giveFocusBack() {
        const opener = root._opener
        root._opener = null
        const screen = root.parent ? root.parent.parent : null
        if (opener)
            opener.forceActiveFocus(Qt.OtherFocusReason)
        else if (screen)
            screen.forceActiveFocus(Qt.OtherFocusReason)
    }

    FileDialog {
        id: dialog
        onAccepted: root._accepted()
        onRejected: root._giveFocusBack()
    }

    AlertDialog {
        id: replace
        objectName: "replaceFile"
        title: "Replace “" + ChosenFile.fileName(root._replaced) + "”?"
        text: "A file of that name already exists in “" + ChosenFile.folderName(root._replaced)
              + "”. Replacing it overwrites what it holds."
        dismissText: "Cancel"
        confirmText: "Replace"
        dismissIsDefault: true
        onConfirmed: root._finish(root._replaced, root._replacedFilter)
        // Back to the chooser, to name the file otherwise.
        onDismissed: {
            dialog.selectedFile = root._replaced
            root._open()
        }
    }

    AlertDialog {
        id: noFolder
        objectName: "noFolder"
        title: "The folder " + ChosenFile.missingFolder(root._unplaced) + " does not exist."
        text: "Nothing was saved. Choose a folder that exists, or make this one first."
        dismissText: "Cancel"
        confirmText: "Choose again"
        // Back to the chooser, in the closest folder that exists, with the name typed.
        onConfirmed: {
            dialog.selectedFile = ChosenFile.inNearestFolder(root._unplaced)
            root._open()
        }
        onDismissed: root._giveFocusBack()
    }
}
