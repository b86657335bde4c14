import QtQuick
import Lorvan

// What both signed-in layouts have in common: the app bar with the drawer's menu button and
// "Logout", the drawer over everything, and the layout's own content under the app bar.
//   SignedInFrame { objectName: "mainLayout"; NavigationRail { ... } ... }
FocusScope {
    id: root

    default property alias content: body.data

    // The drawer asks for the entry list page (its "Link health"): the layout shows it.
    signal entriesWanted()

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

    FocusScope {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
    }

    MainDrawer {
        id: drawer
        anchors.fill: parent
        onEntriesWanted: root.entriesWanted()
    }
}
