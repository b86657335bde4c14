import QtQuick
import QtQuick.Layouts
import Lorvan

// The fields of the entry creation and edit screens: "Name", "URL", the tag selector (only
// while the tags are loaded) and "Notes". The fields are checked only by validate(), which
// the screen calls on submit; Enter in "Name" or "URL" asks the screen to submit.
//   EntryForm { id: form; selection: pickedTags; onSubmitRequested: root._handleSubmit() }
Form {
    id: root

    property alias nameText: nameField.text
    property alias urlText: urlField.text
    property alias notesText: notesField.text
    property TagSelection selection
    readonly property alias nameField: nameField
    readonly property alias urlField: urlField
    readonly property alias tagSelector: tagSelector
    readonly property alias notesField: notesField

    signal submitRequested()

    OutlinedTextField {
        id: nameField
        objectName: "name"
        Layout.fillWidth: true
        focus: true
        label: "Name"
        required: true
        onAccepted: root.submitRequested()
    }
    OutlinedTextField {
        id: urlField
        objectName: "url"
        Layout.fillWidth: true
        label: "URL"
        input.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        check: function(text) { return EntryFormRules.urlError(text) }
        onAccepted: root.submitRequested()
    }
    TagSelector {
        id: tagSelector
        objectName: "tags"
        Layout.fillWidth: true
        visible: TagCollection.status === ListStatus.Ready
        selection: root.selection
        options: TagCollection.tagRecords
    }
    NotesField {
        id: notesField
        objectName: "notes"
        Layout.fillWidth: true
        label: "Notes"
    }
}
