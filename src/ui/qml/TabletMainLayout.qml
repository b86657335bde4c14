import QtQuick
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// The signed-in part of the wide home layout (see HomePageTablet): the app bar with the
// drawer's menu button and "Logout", the navigation rail, a divider and the selected page.
// The selection itself is kept by the home layout, which outlives signing out; this layout
// shows `selectedIndex` and reports a choice with destinationChosen. Loaded only once the
// user is signed in.
SignedInFrame {
    id: root

    objectName: "mainLayout"

    // The destinations, in the order of the pages below: [{ title, icon, selectedIcon }].
    property var pages: []
    // What the pages show beyond the lists (see HomeViewState).
    property HomeViewState viewState: null
    property int selectedIndex: 0

    signal destinationChosen(int index)

    // The page shown, which takes the focus when what had it went (see FocusKeeper).
    readonly property CardGridPage currentPage: selectedPage.item as CardGridPage

    function focusPage(reason) {
        return root.currentPage !== null && root.currentPage.focusDefault(reason)
    }

    onEntriesWanted: root.destinationChosen(0)

    Keys.onEscapePressed: function(event) {
        event.accepted = root.currentPage !== null && root.currentPage.dropPicks()
    }

    NavigationRail {
        id: rail
        objectName: "rail"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: 80
        currentIndex: root.selectedIndex
        destinations: root.pages.map(page => ({ label: page.title, icon: page.icon, selectedIcon: page.selectedIcon }))
        onActivated: function(index) { root.destinationChosen(index) }
    }

    Rectangle {
        id: divider
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: rail.right
        width: 1
        color: Theme.outlineVariant
    }

    // Choosing another destination makes its page afresh.
    Loader {
        id: selectedPage
        objectName: "selectedPage"
        readonly property string title: root.pages[root.selectedIndex].title
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: divider.right
        anchors.right: parent.right
        focus: true
        sourceComponent: [entryListPage, tagListPage][root.selectedIndex]
    }

    // In the order of `pages`.
    Component {
        id: entryListPage
        EntryListPage {
            viewState: root.viewState ? root.viewState.entries : null
        }
    }
    Component {
        id: tagListPage
        TagListPage {
            viewState: root.viewState ? root.viewState.tags : null
        }
    }
}
