import QtQuick
import QtQuick.Layouts
import Lorvan

// The creation form. Submitting checks the fields, sends the new entry to EntryCollection and
// closes at once; the entry list beneath shows how the request went.
FormScreen {
    id: root

    objectName: "EntryCreatePage"
    title: "New Entry"
    firstField: form.nameField
    onSubmitted: _handleSubmit()
    content: [form.nameText, form.urlText, form.notesText, pickedTags.ids]
    openedContent: ["", "", "", []]

    function _handleSubmit() {
        if (!form.validate())
            return
        EntryCollection.createEntry(form.nameText, form.urlText, form.notesText, pickedTags.tagList)
        Navigation.close(root)
    }

    TagSelection { id: pickedTags }

    EntryForm {
        id: form
        Layout.fillWidth: true
        focus: true
        selection: pickedTags
        offersTitleFetch: true
        onSubmitRequested: root._handleSubmit()
    }
    FilledButton {
        objectName: "submit"
        text: "Submit"
        Layout.alignment: Qt.AlignHCenter
        onClicked: root._handleSubmit()
    }
}
