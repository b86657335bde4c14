import QtQuick
import Lorvan

// The narrow home layout: an app bar with the drawer's menu button, a "Logout" action and a
// tab bar, over the two pages in a sliding page view. Signed out, the login page fills it
// instead. The tab selection belongs to the main layout, which is made anew at every
// sign-in, so each sign-in starts at "Entries". Both pages stay alive while the other tab
// shows, so each keeps its own view state.
HomeSwitch {
    id: root

    objectName: "HomePageMobile"

    readonly property var _pages: [
        { title: "Entries" },
        { title: "Tags" }
    ]

    signedInLayout: "qrc:/Lorvan/MobileMainLayout.qml"
    layoutProperties: ({ pages: root._pages })
}
