import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// MD3 navigation rail: 80 wide, destinations stacked from the top, labels always shown, the
// selected destination with a filled icon on a pill-shaped indicator.
//   NavigationRail {
//       currentIndex: selected
//       destinations: [{ label: "Entries", icon: "book_outline", selectedIcon: "book" }, ...]
//       onActivated: function(index) { selected = index }
//   }
// Choosing the destination that is already selected emits nothing.
Rectangle {
    id: root

    property var destinations: []
    property int currentIndex: 0

    signal activated(int index)

    implicitWidth: 80
    color: Theme.surface
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Navigation"

    Column {
        anchors.top: parent.top
        anchors.topMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        Repeater {
            model: root.destinations

            T.AbstractButton {
                id: destination

                required property var modelData
                required property int index
                readonly property bool selected: index === root.currentIndex

                width: 80
                height: 56
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                checkable: false
                text: modelData.label

                Accessible.role: Accessible.PageTab
                Accessible.name: text
                Accessible.selected: selected

                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    if (!selected)
                        root.activated(index)
                }

                contentItem: Item {
                    // No ids inside: an id would make Qt Quick build this item ahead of its turn.
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 0
                        width: 56
                        height: 32
                        radius: 16
                        color: destination.selected ? Theme.secondaryContainer : "transparent"
                        StateLayer {
                            anchors.fill: parent
                            radius: parent.radius
                            tint: Theme.onSurface
                            hovered: destination.hovered
                            pressed: destination.pressed
                            focused: destination.visualFocus
                        }
                        FocusRing {
                            shown: destination.visualFocus
                            controlRadius: parent.radius
                        }
                        Icon {
                            anchors.centerIn: parent
                            name: destination.selected ? destination.modelData.selectedIcon : destination.modelData.icon
                            color: destination.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        y: 32 + 4 // under the indicator
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: destination.text
                        color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: destination.selected ? Font.Bold : Font.Medium
                        font.letterSpacing: 0.5
                    }
                }
            }
        }
    }
}
