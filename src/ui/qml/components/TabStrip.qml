import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// MD3 primary tabs with text labels, sharing `currentIndex` with a page view (SwipeView):
//   TabStrip { id: tabs; labels: ["Entries", "Tags"]; currentIndex: pages.currentIndex }
//   SwipeView { id: pages; currentIndex: tabs.currentIndex; ... }
T.TabBar {
    id: root

    property var labels: []

    implicitWidth: 360
    implicitHeight: 48
    spacing: 0

    Accessible.role: Accessible.PageTabList
    Accessible.name: "Pages"

    contentItem: ListView {
        model: root.contentModel
        currentIndex: root.currentIndex
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        highlightMoveDuration: 200
        highlightResizeDuration: 0
        highlightFollowsCurrentItem: true
        highlight: Item {
            z: 2
            Rectangle {
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.max(24, parent.width * 0.4)
                height: 3
                radius: 1.5
                color: Theme.primary
            }
        }
    }

    background: Rectangle {
        color: Theme.surface
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.surfaceVariant
        }
    }

    Repeater {
        model: root.labels

        T.TabButton {
            id: tab

            required property string modelData
            readonly property bool selected: T.TabBar.index === root.currentIndex

            text: modelData
            implicitWidth: Math.max(90, implicitContentWidth + 32)
            width: root.width / Math.max(1, root.labels.length)
            implicitHeight: 48
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus

            Accessible.role: Accessible.PageTab
            Accessible.name: text
            Accessible.selected: selected

            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            font.letterSpacing: 0.1
            font.capitalization: Font.MixedCase

            contentItem: Text {
                text: tab.text
                font: tab.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: tab.selected ? Theme.primary : Theme.onSurfaceVariant
            }
            background: StateLayer {
                tint: tab.selected ? Theme.primary : Theme.onSurface
                hovered: tab.hovered
                pressed: tab.pressed
                focused: tab.visualFocus
            }
        }
    }
}
