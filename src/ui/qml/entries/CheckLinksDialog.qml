import QtQuick
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// Asks what "Check links" should check: the whole collection, or only the entries the list
// page shows now (offered when they are fewer), and whether links checked in the last 7 days
// are checked again. It names the scope and the links it will ask for (each link once, however
// many entries hold it), and for many links how long that may take at the politeness limits.
// When the list shows no entry, it says so and offers the whole collection by name.
// Confirming starts the job (progress in the job bar, then a report).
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
    // Above this many links, the dialog says how long the check may take.
    readonly property int linksToTime: 200

    readonly property int _all: EntryCollection.entryCount
    readonly property int _shown: entries ? entries.count : 0
    // Offered where the list shows some entries but not all.
    readonly property bool _offersShown: _shown > 0 && _shown < _all
    readonly property bool _noneShown: _shown === 0 && _all > 0
    readonly property bool _checksShown: root.onlyShown && root._offersShown
    // What the check would ask for, once the kept results are matched with the list (read
    // when the dialog opens); the number of links is -1 until then.
    readonly property var _scope: root.visible && root.entries && root.entries.linkHealthKnown && root._shown >= 0
                                  ? BackgroundJob.checkScopeOf(root.entries, root._checksShown, root.again)
                                  : ({ links: -1, skipped: 0, minutes: 0, inAll: 0, perHost: 0 })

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
        EntryCollection.showLinkHealth()
        open()
    }

    // Why the list shows no entry, in the list's own words.
    function _noneShownReason() {
        const searching = root.entries.searchText !== ""
        const tagged = root.entries.tagIds.length > 0
        if (searching || tagged)
            return searching && tagged ? "No entries match the search and the picked tags."
                 : searching ? "No entries match the search." : "No entries carry every picked tag."
        return root.entries.linkHealthOnly ? "The Link health view shows no entry."
             : "The Duplicates view shows no entry."
    }

    title: root._scope.links < 0 ? "Check links" : "Check " + Counts.counted(root._scope.links, "link", "links")
    text: "Each link is asked for from this computer, as a browser would, a few at a time. "
          + "Nothing is sent to the server."
    confirmText: root._noneShown ? "Check the whole collection" : "Check"

    choices: Component {
        Column {
            spacing: 8
            StyledText {
                objectName: "checkScope"
                width: parent ? parent.width : 0
                visible: !root._offersShown
                role: "bodyMedium"
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: root._noneShown
                      ? root._noneShownReason() + " Check the links of the whole collection ("
                        + Counts.counted(root._all, "entry", "entries") + ") instead?"
                      : "The links of the whole collection (" + Counts.counted(root._all, "entry", "entries") + ")."
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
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
            StyledText {
                objectName: "checkCount"
                width: parent ? parent.width : 0
                visible: text !== ""
                role: "bodyMedium"
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: root._scope.links < 0 ? "Counting the links…"
                      : [root._scope.skipped > 0
                         ? Counts.counted(root._scope.skipped, "link", "links") + " checked in the last 7 days "
                           + (root._scope.skipped === 1 ? "is" : "are") + " left out."
                         : "",
                         root._scope.links > root.linksToTime
                         ? "At most " + root._scope.inAll + " links are asked for at a time, " + root._scope.perHost
                           + " from one site: if the sites are slow to answer, this may take up to "
                           + Counts.counted(root._scope.minutes, "minute", "minutes") + "."
                         : ""].filter(function(line) { return line !== "" }).join(" ")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    onConfirmed: BackgroundJob.checkLinksOf(root.entries, root._checksShown, root.again)
}
