import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// Asks which tags to add to, or take off, the picked entries: a filter field (typing narrows
// the tags by name), the tags on offer as rows with a check box (when taking tags off, only
// those the picked entries carry), the picks so far, and the action button, which sends the
// picked tags as {id, name} maps. Down goes from the filter into the rows, Up from the first
// row back; Space picks the focused row, which shows as such.
//   BulkTagPicker { id: picker; options: TagCollection.tags
//                   onChosen: (adding, tags) => ... }   picker.ask(true, 37, null)
T.Popup {
    id: root

    property list<tag> options
    property bool adding: true
    property int entryCount: 0

    signal chosen(bool adding, var tags)

    // `carriedBy`: the picked records (EntryFilterModel.entriesOf) when taking tags off, so
    // that only their tags are offered; null when adding.
    function ask(add, count, carriedBy) {
        adding = add
        entryCount = count
        if (add)
            offered.offerAll()
        else
            offered.offerOnlyCarriedBy(carriedBy)
        picks.tagList = []
        filter.text = ""
        open()
        filter.forceActiveFocus()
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

    TagOptionsModel {
        id: offered
        options: root.options
        selection: picks
        filterText: filter.text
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
                  + Counts.counted(root.entryCount, "entry", "entries")
            color: Theme.onSurface
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        OutlinedTextField {
            id: filter
            objectName: "bulkTagFilter"
            width: root.availableWidth
            label: "Filter tags"
            labelBackground: Theme.surfaceContainerHigh
            focus: true
            Keys.onDownPressed: {
                if (list.count === 0)
                    return
                list.currentIndex = 0
                list.forceActiveFocus(Qt.TabFocusReason)
            }
        }
        Item {
            width: root.availableWidth
            // Five rows and a half at most, so that a longer list shows it goes on.
            height: list.count > 0 ? Math.min(list.contentHeight, 48 * 5.5) : empty.implicitHeight

            StyledText {
                id: empty
                objectName: "bulkTagEmpty"
                width: parent.width
                visible: list.count === 0
                role: "bodyMedium"
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                text: offered.offeredCount === 0
                      ? (root.adding ? "There are no tags yet." : "The picked entries carry no tags.")
                      : "No tag matches \u201c" + filter.text.trim() + "\u201d."
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            ListView {
                id: list
                objectName: "bulkTagList"
                anchors.fill: parent
                visible: count > 0
                clip: true
                model: offered
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                T.ScrollIndicator.vertical: VerticalScrollIndicator {}
                Accessible.role: Accessible.List
                Accessible.name: "Tags"
                Keys.onUpPressed: function(event) {
                    if (currentIndex > 0) {
                        event.accepted = false
                        return
                    }
                    filter.forceActiveFocus()
                }

                delegate: CheckBox {
                    required property int index
                    required property var model

                    objectName: "bulkTagOption_" + model.id
                    width: ListView.view.width
                    height: 48
                    leftPadding: 12
                    text: model.name
                    checkState: model.checked ? Qt.Checked : Qt.Unchecked
                    // The pick lives in the selection: a click asks it to toggle, and the tick
                    // follows from there.
                    nextCheckState: function() { return checkState }
                    focus: ListView.isCurrentItem
                    rowFocus: activeFocus
                    Accessible.name: model.name
                    onClicked: {
                        list.currentIndex = index
                        offered.toggle(index)
                    }
                }
            }
        }
        StyledText {
            objectName: "bulkTagPicked"
            width: root.availableWidth
            role: "bodyMedium"
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            text: picks.count > 0 ? "Picked: " + picks.listText : "No tags picked yet."
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 8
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
