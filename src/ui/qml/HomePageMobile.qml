import QtQuick
import QtQuick.Templates as T
import Lorvan

// The narrow home layout: an app bar with the drawer's menu button, a "Logout" action and a
// tab bar, over the two pages in a sliding page view. Signed out, the login page fills it
// instead. The tab selection belongs to the main layout, which is made anew at every
// sign-in, so each sign-in starts at "Entries". Both pages stay alive while the other tab
// shows, so each keeps its own view state.
FocusScope {
    id: root

    objectName: "HomePageMobile"

    readonly property var _pages: [
        { title: "Entries", screen: "EntryListPage" },
        { title: "Tags", screen: "TagListPage" }
    ]

    Connections {
        target: AuthenticationBloc
        function onDelivered(state) {
            if (state === "AuthenticationBlocStateLoggedIn")
                SessionActions.refreshAfterSignIn()
        }
    }

    Loader {
        anchors.fill: parent
        focus: true
        sourceComponent: AuthenticationBloc.loggedIn ? mainLayout : loginPage
    }

    Component {
        id: loginPage
        LoginPage {}
    }

    Component {
        id: mainLayout

        FocusScope {
            objectName: "mainLayout"

            TopAppBar {
                id: appBar
                anchors.left: parent.left
                anchors.right: parent.right
                title: "Lorvan"
                navigation: "menu"
                onNavigationClicked: drawer.open()

                IconButton {
                    iconName: "logout"
                    toolTip: "Logout"
                    onClicked: SessionActions.signOut()
                }
            }

            TabStrip {
                id: tabs
                objectName: "tabs"
                anchors.top: appBar.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                labels: root._pages.map(page => page.title)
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

                Repeater {
                    model: root._pages
                    PageSlot {
                        required property var modelData
                        screen: modelData.screen
                        title: modelData.title
                    }
                }
            }

            MainDrawer {
                id: drawer
                anchors.fill: parent
            }
        }
    }
}
