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

    onEntriesWanted: tabs.currentIndex = 0

    TabStrip {
        id: tabs
        objectName: "tabs"
        anchors.left: parent.left
        anchors.right: parent.right
        labels: root.pages.map(page => page.title)
        currentIndex: pages.currentIndex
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

        // In the order of `pages`.
        EntryListPage {
            viewState: root.viewState ? root.viewState.entries : null
        }
        TagListPage {
            viewState: root.viewState ? root.viewState.tags : null
        }
    }
}
