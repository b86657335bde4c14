import QtQuick
import Lorvan

// The wide home layout: an app bar with the drawer's menu button and a "Logout" action, a
// navigation rail, a divider, and the selected page beside them. Signed out, the login page
// fills it instead. The selected destination is kept here, outside the switch between main
// layout and login page, so it survives signing out and in again; only the selected page
// exists, so choosing a destination makes its page anew.
FocusScope {
    id: root

    objectName: "HomePageTablet"

    // The layout's own state (_HomePageTabletState): the selected destination.
    property int selectedIndex: 0

    readonly property var _pages: [
        { title: "Entries", screen: "EntryListPage", icon: "book_outline", selectedIcon: "book" },
        { title: "Tags", screen: "TagListPage", icon: "label_outline", selectedIcon: "label" }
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

            NavigationRail {
                id: rail
                objectName: "rail"
                anchors.top: appBar.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                width: 80
                currentIndex: root.selectedIndex
                destinations: root._pages.map(page => ({ label: page.title, icon: page.icon, selectedIcon: page.selectedIcon }))
                onActivated: function(index) { root.selectedIndex = index }
            }

            Rectangle {
                id: divider
                anchors.top: appBar.bottom
                anchors.bottom: parent.bottom
                anchors.left: rail.right
                width: 1
                color: Theme.outlineVariant
            }

            PageSlot {
                objectName: "selectedPage"
                anchors.top: appBar.bottom
                anchors.bottom: parent.bottom
                anchors.left: divider.right
                anchors.right: parent.right
                focus: true
                screen: root._pages[root.selectedIndex].screen
                title: root._pages[root.selectedIndex].title
            }

            MainDrawer {
                id: drawer
                anchors.fill: parent
            }
        }
    }
}
