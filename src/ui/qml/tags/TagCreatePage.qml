import QtQuick
import QtQuick.Layouts
import Lorvan

// The form that creates a tag. Submitting sends the name exactly as typed and closes the
// screen at once; the outcome shows on the tag page beneath.
FormScreen {
    id: root

    objectName: "TagCreatePage"
    title: "New Tag"
    topPadding: 16
    bottomPadding: 16
    spacing: 16
    firstField: form.nameField
    onSubmitted: _handleSubmit()
    content: [form.name]
    openedContent: [""]

    function _handleSubmit() {
        if (!form.validate())
            return
        TagCollection.createTag(form.name)
        Navigation.close(root)
    }

    TagForm {
        id: form
        Layout.fillWidth: true
        focus: true
        onSubmitRequested: root._handleSubmit()
    }
    // Centred by anchors, which leave it on the half pixel a layout would round away.
    Item {
        Layout.fillWidth: true
        implicitHeight: submit.height

        FilledButton {
            id: submit
            objectName: "submit"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Submit"
            onClicked: root._handleSubmit()
        }
    }
}
