import QtQuick
import Lorvan

// A full screen pushed onto the screen stack: an app bar with the back control and a title,
// and the body below it. The back control (and Escape) closes the screen.
//   ScreenPage { title: "Profile"; ListView { anchors.fill: parent; ... } }
// Children fill the area under the app bar; `appBarActions` adds icon buttons to the bar.
FocusScope {
    id: root

    property string title
    default property alias content: body.data
    property alias appBarActions: appBar.actions

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    TopAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: root.title
        navigation: "back"
        onNavigationClicked: Navigation.close(root)
    }

    FocusScope {
        id: body
        focus: true
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
