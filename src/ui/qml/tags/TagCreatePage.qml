import QtQuick
import QtQuick.Templates as T
import Lorvan

// The form that creates a tag. Submitting sends the name exactly as typed and closes the
// screen at once; the outcome shows on the tag page beneath.
ScreenPage {
    id: root

    objectName: "TagCreatePage"
    title: "New Tag"

    function _handleSubmit() {
        if (!form.validate())
            return
        TagCollection.createTag(form.name)
        Navigation.close(root)
    }

    // Typing can start at once.
    T.StackView.onActivated: form.nameField.forceActiveFocus()

    TagForm {
        id: form
        anchors.fill: parent
        focus: true
        onSubmitRequested: root._handleSubmit()

        FilledButton {
            objectName: "submitButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Submit"
            onClicked: root._handleSubmit()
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
