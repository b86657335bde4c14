import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Lorvan

// The creation form. Submitting checks the fields, sends the new entry to EntryCollection and
// closes at once; the entry list beneath shows how the request went.
ScreenPage {
    id: root

    objectName: "EntryCreatePage"
    title: "New Entry"

    function _handleSubmit() {
        if (!form.validate())
            return
        EntryCollection.createEntry({
            name: form.nameText,
            url: form.urlText,
            notes: form.notesText,
            tags: pickedTags.tagList
        })
        Navigation.close(root)
    }

    TagSelection { id: pickedTags }

    // Typing can start at once, whatever had the focus before.
    T.StackView.onActivated: form.nameField.forceActiveFocus()

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 24 + 88
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: content
            x: 16
            y: 24
            width: scroller.width - 32
            spacing: 24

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
    }

    ExtendedFab {
        objectName: "submitFab"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        iconName: "check"
        text: "Submit"
        onClicked: root._handleSubmit()
    }
}
