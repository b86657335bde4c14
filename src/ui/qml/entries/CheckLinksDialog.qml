import QtQuick
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// Asks what "Check links" should check: the whole collection, or only the entries the list
// page shows now (offered when they are fewer), and whether links checked in the last 7 days
// are checked again. Confirming starts the job (progress in the job bar, then a report).
//   CheckLinksDialog { id: askCheck; entries: EntryCollection.shown }   askCheck.ask()
AlertDialog {
    id: root

    objectName: "checkLinksDialog"

    property EntryFilterModel entries: EntryCollection.shown
    // The narrower choice where the list is narrowed (the user looks at those), until the user
    // picks one; it follows the list while it is still being drawn.
    readonly property bool onlyShown: _picked ? _pickedShown : _offersShown
    property bool again: false
    property bool _picked: false
    property bool _pickedShown: false

    readonly property int _all: EntryCollection.entryCount
    readonly property int _shown: entries ? entries.count : 0
    // Offered where the list shows some entries but not all.
    readonly property bool _offersShown: _shown > 0 && _shown < _all

    // Opens the question, or says why no check can start now.
    function ask() {
        const refusal = BackgroundJob.refusalOf(BackgroundJob.CheckLinks)
        if (refusal !== "") {
            SnackBar.show(refusal)
            return
        }
        if (root._all === 0) {
            SnackBar.show("There are no links to check: the collection has no entries.")
            return
        }
        _picked = false
        again = false
        open()
    }

    title: "Check links"
    text: "Each link is asked for from this computer, as a browser would, a few at a time. "
          + "Nothing is sent to the server."
    confirmText: "Check"

    choices: Component {
        Column {
            RadioButton {
                objectName: "checkWholeCollection"
                width: parent ? parent.width : 0
                visible: root._offersShown
                text: "The whole collection (" + Counts.counted(root._all, "entry", "entries") + ")"
                checked: !root.onlyShown
                onClicked: {
                    root._picked = true
                    root._pickedShown = false
                }
            }
            RadioButton {
                objectName: "checkOnlyShown"
                width: parent ? parent.width : 0
                visible: root._offersShown
                text: "Only the " + (root._shown === 1 ? "entry" : Counts.counted(root._shown, "entry", "entries")) + " shown now"
                checked: root.onlyShown
                onClicked: {
                    root._picked = true
                    root._pickedShown = true
                }
            }
            CheckBox {
                objectName: "checkAgain"
                width: parent ? parent.width : 0
                text: "Also links checked in the last 7 days"
                checked: root.again
                onClicked: root.again = checked
            }
        }
    }

    onConfirmed: BackgroundJob.checkLinksOf(root.entries, root.onlyShown && root._offersShown, root.again)
}
