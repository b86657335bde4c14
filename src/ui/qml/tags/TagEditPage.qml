import QtQuick
import QtQuick.Layouts
import Lorvan

// The form that renames a tag or deletes it. The field starts with the tag's stored name,
// filled once when the screen opens, so a later redraw keeps what the user typed.
// Submitting sends the tag this screen was opened with under the new name (the same id);
// both submissions close the screen at once. A name that is already another
// tag's (compared exactly as typed) first offers the choice to rename anyway or to merge.
FormScreen {
    id: root

    // The tag being edited, from the tag grid.
    required property tag tag

    objectName: "TagEditPage"
    title: "Edit Tag"
    editing: true
    topPadding: 16
    bottomPadding: 16
    spacing: 16
    firstField: form.nameField
    onSubmitted: _handleSubmit()
    content: [form.name]
    openedContent: [root.tag.name]

    function _handleSubmit() {
        // A merge under way or ended has its own buttons.
        if (mergePanel._merging || !form.validate())
            return
        const other = root._otherTagNamed(form.name)
        if (other !== null) {
            mergePanel.offer(other)
            return
        }
        root._rename()
    }

    function _rename() {
        TagCollection.saveTag(root.tag.renamed(form.name))
        Navigation.close(root)
    }

    function _otherTagNamed(name) {
        const tags = TagCollection.tags
        for (let i = 0; i < tags.length; ++i) {
            if (tags[i].id !== root.tag.id && tags[i].name === name)
                return tags[i]
        }
        return null
    }

    // Asks about the name stored in the tag, not the one being typed. The bar belongs to
    // this screen: closing the screen takes the question away with it.
    function _confirmDeletion() {
        const tag = root.tag
        const screen = root
        const bloc = TagCollection
        SnackBar.show("Do you want to delete Tag " + tag.name + "?", {
            action: "Delete",
            owner: screen,
            onAction: function() {
                bloc.deleteTag(tag)
                Navigation.close(screen)
            }
        })
    }

    Component.onCompleted: form.name = root.tag.name

    // A merge done in full leaves nothing to edit here: the tag is gone, and the job bar keeps
    // the report. One that failed or was cancelled keeps the page open, with its report.
    Connections {
        target: BackgroundJob
        function onDelivered(status) {
            if (!mergePanel._mine || status !== BackgroundJob.Finished)
                return
            if (BackgroundJob.report.complete)
                Navigation.close(root)
        }
    }

    TagForm {
        id: form
        Layout.fillWidth: true
        focus: true
        onSubmitRequested: root._handleSubmit()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        Item { Layout.fillWidth: true }
        FilledButton {
            objectName: "submit"
            text: "Submit"
            onClicked: root._handleSubmit()
        }
        Item { Layout.fillWidth: true }
        OutlinedButton {
            objectName: "delete"
            text: "Delete"
            onClicked: root._confirmDeletion()
        }
        Item { Layout.fillWidth: true }
    }

    TagMergePanel {
        id: mergePanel
        objectName: "mergePanel"
        Layout.fillWidth: true
        Layout.topMargin: 8
        tag: root.tag
        onRenameChosen: root._rename()
        onCloseRequested: Navigation.close(root)
    }
}
