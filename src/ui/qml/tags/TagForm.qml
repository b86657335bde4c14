import QtQuick
import Lorvan
import QtQuick.Layouts

// The field of both tag forms: "Name". Enter in the field asks the screen to submit.
//   TagForm { id: form; onSubmitRequested: _handleSubmit() }
//   form.validate() shows "Please enter some text" under an empty field and answers false.
Form {
    id: root

    property alias name: nameField.text
    readonly property alias nameField: nameField

    signal submitRequested()

    OutlinedTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        focus: true
        label: "Name"
        required: true
        onAccepted: root.submitRequested()
    }
}
