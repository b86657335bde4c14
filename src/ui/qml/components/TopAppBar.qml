import QtQuick
import QtQuick.Layouts
import Lorvan

// MD3 small top app bar: 64 high, a leading navigation button (the drawer's menu button or the
// back control of a pushed screen), the title, and trailing actions (icon buttons).
//   TopAppBar { title: "Lorvan"; navigation: "menu"; onNavigationClicked: drawer.open()
//               IconButton { iconName: "logout"; toolTip: "Logout" } }
// `navigation` is "menu", "back" or "" (none).
Rectangle {
    id: root

    property string title
    property string navigation: ""
    default property alias actions: actionRow.data

    signal navigationClicked()

    implicitHeight: 64
    color: Theme.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.navigation !== "" ? 4 : 16
        anchors.rightMargin: 4
        spacing: 4

        // Made only when there is one, and by URL: the bar of the login page has none, and the
        // window's first frame need not wait for loading the icon button and the icon font.
        Loader {
            id: navigationButton
            active: root.navigation !== ""
            visible: active
            Layout.leftMargin: 4
            Component.onCompleted: setSource("qrc:/Lorvan/IconButton.qml", {
                iconName: Qt.binding(() => root.navigation === "back" ? "arrow_back" : "menu"),
                toolTip: Qt.binding(() => root.navigation === "back" ? "Back" : "Open navigation menu"),
                iconColor: Qt.binding(() => Theme.onSurface)
            })
        }
        Connections {
            target: navigationButton.item
            function onClicked() { root.navigationClicked() }
        }

        StyledText {
            role: "titleLarge"
            text: root.title
            Layout.fillWidth: true
            Layout.leftMargin: root.navigation !== "" ? 8 : 0
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            id: actionRow
            spacing: 0
            Layout.rightMargin: 4
        }
    }
}
