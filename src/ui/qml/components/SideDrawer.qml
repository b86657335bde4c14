import QtQuick
import Lorvan

// MD3 modal navigation drawer: a sheet that slides in from the leading edge over a scrim.
// Put it last inside the screen it belongs to, filling that screen; its children go into the
// sheet. Being part of the screen (not a window-wide popup), it is covered by any screen
// pushed on top and is still open when that screen closes.
//   SideDrawer { id: drawer; anchors.fill: parent; DrawerItem { text: "Profile" } }
//   IconButton { iconName: "menu"; onClicked: drawer.open() }
// Tapping the scrim or pressing Escape closes it.
FocusScope {
    id: root

    default property alias content: sheetContent.data
    property bool opened: false
    property real sheetWidth: Math.min(360, width - 56)
    readonly property real _progress: (sheet.x + sheet.width) / Math.max(1, sheet.width)

    // Opened from the keyboard (the button that opens it showed the keyboard focus), the
    // drawer shows where the focus went, as Tab would.
    function open() {
        const opener = root.Window.activeFocusItem
        const byKeyboard = Boolean(opener && opener.visualFocus) // qmllint disable type
        opened = true
        sheetContent.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }
    function close() { opened = false }

    visible: _progress > 0.001
    z: 100
    Accessible.role: Accessible.Pane
    Accessible.name: "Navigation drawer"

    Keys.onEscapePressed: close()

    Rectangle {
        id: scrim
        anchors.fill: parent
        color: Theme.scrim
        opacity: 0.32 * root._progress
        MouseArea {
            anchors.fill: parent
            enabled: root.opened
            onClicked: root.close()
        }
    }

    Rectangle {
        id: sheet
        width: root.sheetWidth
        height: parent.height
        x: root.opened ? 0 : -width
        color: Theme.surfaceContainerLow
        // Only the trailing corners are rounded: the leading ones are pushed off screen.
        radius: 16
        Rectangle {
            width: 16
            height: parent.height
            color: parent.color
        }
        Behavior on x { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

        // Keeps clicks on the sheet from reaching the scrim.
        MouseArea { anchors.fill: parent }

        FocusScope {
            id: sheetContent
            anchors.fill: parent
            anchors.topMargin: 12
            anchors.leftMargin: 12
            anchors.rightMargin: 12
        }
    }
}
