import QtQuick
import QtQuick.Templates as T
import Lorvan

// Asks which tags to add to, or take off, the picked entries, with the tag selector of the
// entry forms; the action button sends the picked tags as {id, name} maps.
//   BulkTagPicker { id: picker; options: TagCollection.tagRecords
//                   onChosen: (adding, tags) => ... }   picker.ask(true, 37)
T.Popup {
    id: root

    property var options
    property bool adding: true
    property int entryCount: 0

    signal chosen(bool adding, var tags)

    function ask(add, count) {
        adding = add
        entryCount = count
        picks.tagList = []
        open()
    }

    objectName: "bulkTagPicker"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, Math.max(280, (parent ? parent.width : 400) - 48))
    // The templates give a pop-up no size of its own: without this it is 0 high, and its
    // surface is not drawn behind the content.
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    padding: 24
    modal: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    T.Overlay.modal: Rectangle { color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32) }

    TagSelection {
        id: picks
    }

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
        Elevation {
            anchors.fill: parent
            radius: parent.radius
            level: 3
        }
    }

    contentItem: Column { // qmllint disable deferred-property-id
        spacing: 16
        Accessible.role: Accessible.Dialog
        Accessible.name: heading.text

        StyledText {
            id: heading
            objectName: "bulkTagHeading"
            width: root.availableWidth
            role: "headlineSmall"
            text: (root.adding ? "Add tags to " : "Remove tags from ")
                  + root.entryCount.toLocaleString(Qt.locale("en_US"), "f", 0) + (root.entryCount === 1 ? " entry" : " entries")
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        TagSelector {
            objectName: "bulkTagSelector"
            width: root.availableWidth
            focus: true
            selection: picks
            options: root.options
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            topPadding: 8
            TextButton {
                objectName: "bulkTagCancel"
                text: "Cancel"
                onClicked: root.close()
            }
            TextButton {
                objectName: "bulkTagConfirm"
                text: root.adding ? "Add" : "Remove"
                enabled: picks.count > 0
                onClicked: {
                    const tags = picks.tagList
                    root.close()
                    root.chosen(root.adding, tags)
                }
            }
        }
    }
}
