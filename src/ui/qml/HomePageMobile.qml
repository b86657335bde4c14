import QtQuick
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
        { title: "Entries" },
        { title: "Tags" }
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
        anchors.fill: parent
        active: SignInStatus.loggedIn
        focus: active
        Component.onCompleted: setSource("qrc:/Lorvan/MobileMainLayout.qml", { pages: root._pages })
    }
}
