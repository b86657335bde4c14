import QtQuick
import QtQuick.Templates as T
import Lorvan

// The "Tags" page of the home screen: the action row, then what TagCollection holds (a prompt to
// refresh, a spinner, the grid of tag cards, or the error text), all in one column that
// scrolls as a whole, and the add button in the lower trailing corner. The page keeps no
// state of its own: it redraws from TagCollection and only sends it events or opens the forms.
//
// The grid is a ListView whose delegates are rows of cards, with the action row and the
// state view as its header, so only the rows in view are made.
FocusScope {
    id: root

    objectName: "TagListPage"

    // In the narrow layout both home pages stay alive side by side: only the one in view takes
    // the page's keyboard shortcuts.
    readonly property bool _inView: !root.T.SwipeView.view || root.T.SwipeView.isCurrentItem
    readonly property bool _hasData: TagCollection.status === ListStatus.Ready

    function _openCreatePage() {
        Navigation.createTag()
    }

    function _openEditPage(tag) {
        Navigation.editTag(tag)
    }

    // The bar can outlive the card and the page: it keeps the tag and the container itself,
    // so "Delete" removes the tag it names whatever the grid shows by then.
    function _confirmDeletion(tag) {
        const bloc = TagCollection
        const named = { id: tag.id, name: tag.name }
        SnackBar.show("Do you want to delete Tag " + named.name + "?", {
            action: "Delete",
            onAction: function() { bloc.deleteTag(named) }
        })
    }

    Shortcut {
        sequence: "Ctrl+N"
        enabled: root._inView && root.visible
        onActivated: root._openCreatePage()
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: root._inView && root.visible
        onActivated: TagCollection.refresh()
    }

    TagListModel {
        id: tagModel
        tags: TagCollection.tagRecords
        Component.onCompleted: setEntriesFrom(EntryCollection)
    }

    // Which tags are unused follows the entries as they are reloaded.
    Connections {
        target: EntryCollection
        function onDelivered(status) { tagModel.setEntriesFrom(EntryCollection) }
    }

    GridMetrics {
        id: metrics
        kind: GridMetrics.Tags
        width: grid.width
    }

    GridRowModel {
        id: gridRows
        sourceModel: tagModel
        columns: metrics.columns
    }

    ListView {
        id: grid
        objectName: "tagGrid"
        anchors.fill: parent
        clip: true
        spacing: metrics.spacing
        model: root._hasData ? gridRows : null
        boundsBehavior: Flickable.StopAtBounds

        // Heights by binding rather than by a positioner, so that the cells move in the same
        // step in which the state view comes or goes.
        header: Item {
            width: grid.width
            height: actionRow.height + (root._hasData ? 8 : stateView.height)

            Flow {
                id: actionRow
                objectName: "tagActionRow"
                width: parent.width
                padding: 8
                spacing: 8

                OutlinedButton {
                    objectName: "refreshButton"
                    text: "refresh"
                    iconName: "refresh"
                    onClicked: TagCollection.refresh()
                }
                OutlinedButton {
                    objectName: "addButton"
                    text: "add"
                    iconName: "add"
                    onClicked: root._openCreatePage()
                }
                // Only the tags that no entry carries, to delete them one by one.
                OutlinedButton {
                    objectName: "unusedButton"
                    text: "Unused"
                    iconName: checked ? "check" : "label_off"
                    checkable: true
                    checked: tagModel.unusedOnly
                    containerColor: checked ? Theme.secondaryContainer : "transparent"
                    contentColor: checked ? Theme.onSecondaryContainer : Theme.primary
                    Accessible.checkable: true
                    Accessible.checked: checked
                    onToggled: tagModel.unusedOnly = checked
                }
            }

            StateView {
                id: stateView
                objectName: "stateView"
                y: actionRow.height
                width: parent.width
                height: Math.max(120, grid.height - actionRow.height)
                visible: !root._hasData
                status: TagCollection.status
                error: TagCollection.error
            }
        }

        delegate: Row {
            id: gridRow
            required property var cells
            spacing: metrics.spacing

            Repeater {
                model: gridRow.cells
                TagCard {
                    required property var modelData
                    width: metrics.cellWidth
                    height: metrics.cellHeight
                    name: modelData.name
                    onClicked: root._openEditPage(modelData.tag)
                    onPressAndHold: root._confirmDeletion(modelData.tag)
                }
            }
        }

        // Room under the last row, so that the add button does not cover it.
        footer: Item {
            width: grid.width
            height: root._hasData ? 88 : 0
        }
    }

    Fab {
        objectName: "addFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "add"
        onClicked: root._openCreatePage()
    }
}
