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
        { title: "Entries", icon: "book_outline", selectedIcon: "book" },
        { title: "Tags", icon: "label_outline", selectedIcon: "label" }
    ]

    Connections {
        target: SignInStatus
        function onDelivered(status) {
            if (status === SignInStatus.LoggedIn)
                SessionActions.refreshAfterSignIn()
        }
    }

    // The login page while signed out; the signed-in layout by URL, so that a start on the
    // login page does not load it first.
    Loader {
        anchors.fill: parent
        active: !SignInStatus.loggedIn
        focus: active
        sourceComponent: LoginPage {}
    }
    Loader {
        id: mainLayout
        anchors.fill: parent
        active: SignInStatus.loggedIn
        focus: active
        Component.onCompleted: setSource("qrc:/Lorvan/TabletMainLayout.qml", {
            pages: root._pages,
            selectedIndex: Qt.binding(() => root.selectedIndex)
        })
    }
    Connections {
        target: mainLayout.item
        function onDestinationChosen(index) { root.selectedIndex = index }
    }
}
