import QtQuick
import QtQuick.Templates as T
import Lorvan

// The signed-in part of the narrow home layout (see HomePageMobile): the app bar with the
// drawer's menu button and "Logout", the tab bar, and the two pages side by side in a sliding
// page view. Loaded only once the user is signed in.
SignedInFrame {
    id: root

    objectName: "mainLayout"

    // The titles of the tabs, in the order of the pages below: [{ title }].
    property var pages: []
    // What the pages show beyond the lists (see HomeViewState).
    property HomeViewState viewState: null

    // The page in view, which takes the focus when what had it went (see FocusKeeper).
    readonly property CardGridPage currentPage: pages.currentItem as CardGridPage

    function focusPage(reason) {
        return root.currentPage !== null && root.currentPage.focusDefault(reason)
    }

    onEntriesWanted: tabs.currentIndex = 0

    Keys.onEscapePressed: function(event) {
        event.accepted = root.currentPage !== null && root.currentPage.dropPicks()
    }

    TabStrip {
        id: tabs
        objectName: "tabs"
        anchors.left: parent.left
        anchors.right: parent.right
        labels: root.pages.map(page => page.title)
        currentIndex: pages.currentIndex
    }

    function _inView(x, width) {
        const view = pages.contentItem as ListView
        return view !== null && x < view.contentX + view.width && x + width > view.contentX
    }

    T.SwipeView {
        id: pages
        objectName: "pages"
        anchors.top: tabs.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        clip: true
        currentIndex: tabs.currentIndex
        // Not a stop of its own: Tab goes on into the page in view, from its first control.
        activeFocusOnTab: false

        contentItem: ListView {
            model: pages.contentModel
            interactive: pages.interactive
            currentIndex: pages.currentIndex
            focus: pages.focus
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: 0
            highlightMoveDuration: 250
            maximumFlickVelocity: 4 * width
        }

        // In the order of `pages`. A page out of view is hidden, so that neither Tab nor a
        // screen reader meets its controls; it shows while it slides in or out.
        EntryListPage {
            visible: root._inView(x, width)
            viewState: root.viewState ? root.viewState.entries : null
        }
        TagListPage {
            visible: root._inView(x, width)
            viewState: root.viewState ? root.viewState.tags : null
        }
    }
}
