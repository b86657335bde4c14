import QtQuick
import QtQuick.Templates as T
import Lorvan

// MD3 menu: a list of MenuItems on a raised surface, opened from the button it belongs to.
// Up and Down move between the items, Enter runs one, Escape or a tap outside closes it.
//   Menu { id: more; MenuItem { text: "Export…"; onTriggered: ... } }
//   IconButton { iconName: "more_vert"; onClicked: more.popup(this, 0, height) }
T.Menu {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    topPadding: 8
    bottomPadding: 8
    margins: 8
    // The menu takes the focus, so that the keyboard goes on in it; opened by a key, on its first
    // item that can be used, which shows it has the focus.
    focus: true
    onOpened: {
        if (!FocusVisibility.byKeyboard)
            return
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (item !== null && item.visible && item.enabled) {
                currentIndex = i
                item.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    delegate: MenuItem {}

    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        Accessible.role: Accessible.PopupMenu
    }

    background: Rectangle {
        implicitWidth: 240
        radius: 4
        color: Theme.surfaceContainer
        Elevation {
            anchors.fill: parent
            radius: parent.radius
            level: 2
        }
    }
}
