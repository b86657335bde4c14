import QtQuick
import QtQuick.Layouts
import Lorvan

// The edit form of one entry, filled from it once when the screen opens. Saving writes the
// form into the entry, sends it to EntryCollection and closes this screen and the detail page
// beneath it. "delete" asks first; a confirmed deletion closes this screen alone.
//   Navigation.editEntry(entry)
FormScreen {
    id: root

    objectName: "EntryEditPage"
    title: "Edit Entry"
    editing: true
    firstField: form.nameField
    onSubmitted: _handleSubmit()

    property entry entry

    content: [form.nameText, form.urlText, form.notesText, pickedTags.ids]
    openedContent: [entry.name, entry.url, entry.notes, entry.tagIds]

    Component.onCompleted: {
        form.nameText = entry.name
        form.urlText = entry.url
        form.notesText = entry.notes
        // A selection of its own: toggling tags here leaves the entry's list alone.
        pickedTags.tagList = entry.tags
    }

    function _handleSubmit() {
        if (!form.validate())
            return
        EntryCollection.saveEntry(root.entry.edited(form.nameText, form.urlText, form.notesText, pickedTags.tagList))
        Navigation.closeTwo()
    }

    // The bar belongs to this screen: once the screen is closed its action is gone with it.
    function _confirmDeletion() {
        SnackBar.show("Do you want to delete Entry " + root.entry.name + "?", {
            action: "Delete",
            owner: root,
            onAction: function() {
                EntryCollection.deleteEntry(root.entry)
                Navigation.close(root)
            }
        })
    }

    TagSelection { id: pickedTags }

    EntryForm {
        id: form
        Layout.fillWidth: true
        focus: true
        selection: pickedTags
        entryId: root.entry.id
        onSubmitRequested: root._handleSubmit()
    }
    RowLayout {
        Layout.fillWidth: true
        Item { Layout.fillWidth: true }
        FilledButton {
            objectName: "submit"
            text: "Submit"
            onClicked: root._handleSubmit()
        }
        Item { Layout.fillWidth: true }
        OutlinedButton {
            objectName: "delete"
            text: "delete"
            iconName: "delete"
            onClicked: root._confirmDeletion()
        }
        Item { Layout.fillWidth: true }
    }
}
