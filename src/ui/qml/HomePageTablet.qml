import QtQuick
import Lorvan

// The wide home layout: an app bar with the drawer's menu button and a "Logout" action, a
// navigation rail, a divider, and the selected page beside them. Signed out, the login page
// fills it instead. The selected destination is kept here, outside the switch between main
// layout and login page, so it survives signing out and in again; only the selected page
// exists, so choosing a destination makes its page anew.
HomeSwitch {
    id: root

    objectName: "HomePageTablet"

    // The layout's own state (_HomePageTabletState): the selected destination.
    property int selectedIndex: 0

    readonly property var _pages: [
        { title: "Entries", icon: "book_outline", selectedIcon: "book" },
        { title: "Tags", icon: "label_outline", selectedIcon: "label" }
    ]

    signedInLayout: "qrc:/Lorvan/TabletMainLayout.qml"
    layoutProperties: ({
        pages: root._pages,
        selectedIndex: Qt.binding(() => root.selectedIndex)
    })

    Connections {
        target: root.mainLayout
        // Another destination makes its page anew, with a view of its own.
        function onDestinationChosen(index) {
            if (index === root.selectedIndex)
                return
            if (root.viewState)
                root.viewState.reset()
            root.selectedIndex = index
        }
    }
}
