import QtQuick
import Lorvan
import QtQuick.Layouts

// The body of both tag forms: a scrolling column with the "Name" field and, under it, the
// buttons the screen puts in. Enter in the field asks the screen to submit.
//   TagForm { id: form; onSubmitRequested: _handleSubmit(); FilledButton { ... } }
//   form.validate() shows "Please enter some text" under an empty field and answers false.
Flickable {
    id: root

    property alias name: nameField.text
    property alias nameField: nameField
    default property alias buttons: buttonArea.data

    signal submitRequested()

    function validate() {
        return form.validate()
    }

    contentWidth: width
    contentHeight: form.implicitHeight + 32 + 88 // room under the form for the floating button
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Form {
        id: form
        x: 16
        y: 16
        width: root.width - 32

        OutlinedTextField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            focus: true
            label: "Name"
            required: true
            onAccepted: root.submitRequested()
        }

        Item {
            id: buttonArea
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
    }
}
