import QtQuick
import QtQuick.Layouts
import Lorvan

// The fields of the entry creation and edit screens: "Name", "URL", the tag selector (only
// while the tags are loaded) and "Notes". The fields are checked only by validate(), which
// the screen calls on submit; Enter in "Name" or "URL" asks the screen to submit.
//   EntryForm { id: form; selection: pickedTags; onSubmitRequested: root._handleSubmit() }
// Under the URL a hint names another entry with the same URL. The create form offers a
// button in the URL field that fills the name (and the notes) from the page, where they are
// still empty when the page's title arrives.
Form {
    id: root

    property alias nameText: nameField.text
    property alias urlText: urlField.text
    property alias notesText: notesField.text
    property TagSelection selection
    // The entry being edited (its own URL is no duplicate); empty in the create form.
    property string entryId: ""
    property bool offersTitleFetch: false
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
        // The title fetched would belong to another address.
        onTextChanged: titleFetch.cancel()
        input.rightPadding: root.offersTitleFetch ? 56 : 16

        PageTitleButton {
            visible: root.offersTitleFetch
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 8
            running: titleFetch.running
            onFetchRequested: titleFetch.start(urlField.text.trim())
            onStopRequested: titleFetch.cancel()
        }
    }
    EntryUrlNotes {
        objectName: "urlNotes"
        Layout.fillWidth: true
        url: urlField.text
        entryId: root.entryId
        fetchError: titleFetch.error
    }
    PageTitleFetch {
        id: titleFetch
        objectName: "titleFetch"
        // Only empty fields are filled, as they are when the answer comes: what the user
        // typed meanwhile stays.
        onFetched: function(title, description) {
            if (nameField.text === "")
                nameField.text = title
            if (notesField.text === "" && description !== "")
                notesField.text = description
        }
    }
    TagSelector {
        id: tagSelector
        objectName: "tags"
        Layout.fillWidth: true
        visible: TagCollection.status === ListStatus.Ready
        selection: root.selection
        options: TagCollection.tags
    }
    NotesField {
        id: notesField
        objectName: "notes"
        Layout.fillWidth: true
        label: "Notes"
    }
}
