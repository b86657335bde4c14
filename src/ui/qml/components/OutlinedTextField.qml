import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// MD3 outlined text field: 56 high, the label floats onto the outline when the field has
// focus or text, and an error line shows under the field. Checks run only when validate()
// is called (a Form calls it for all its fields on submit), never while typing; the error
// stays until the next check.
//   OutlinedTextField { id: name; label: "Name"; required: true; onAccepted: submit() }
//   OutlinedTextField { label: "Url"; check: function(text) { return EntryRules.urlError(text) } }
// `required` applies the rule of every form ("Please enter some text" when empty); `check`
// is any function from the text to an error message ("" when the text passes).
FocusScope {
    id: root

    property string label
    property alias text: input.text
    property string errorText
    property bool required: false
    property var check: null
    property bool password: false
    property alias readOnly: input.readOnly
    property alias input: input
    // Colour behind the field, cut into the outline under the floating label.
    property color labelBackground: Theme.surface
    readonly property bool isFormField: true
    readonly property bool _floating: input.activeFocus || input.text.length > 0 || input.preeditText.length > 0
    readonly property bool _hasError: errorText !== ""

    signal accepted()

    // Runs the field's checks, shows or clears its error line, and answers whether it passed.
    function validate() {
        let message = required ? FormRules.requiredText(input.text) : ""
        if (message === "" && typeof check === "function")
            message = check.call(null, input.text) || ""
        errorText = message
        return message === ""
    }

    implicitWidth: 280
    implicitHeight: input.height + (errorLine.visible ? errorLine.height + 4 : 0)

    T.TextField {
        id: input
        focus: true
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        leftPadding: 16
        rightPadding: 16
        topPadding: 16
        bottomPadding: 16
        verticalAlignment: TextInput.AlignVCenter
        echoMode: root.password ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        selectByMouse: true
        color: Theme.onSurface
        selectionColor: Theme.primaryContainer
        selectedTextColor: Theme.onPrimaryContainer
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.letterSpacing: 0.5
        hoverEnabled: true
        // The name screen readers give the field, masked or not (see TextFieldAccessible).
        readonly property string fieldLabel: root.label

        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        Accessible.description: root.errorText
        Accessible.passwordEdit: root.password

        onAccepted: root.accepted()

        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: input.activeFocus ? 2 : 1
            border.color: root._hasError ? Theme.error
                        : input.activeFocus ? Theme.primary
                        : input.hovered ? Theme.onSurface : Theme.outline
        }
    }

    // The floating label sits on the outline with a gap cut out of it.
    Rectangle {
        id: labelGap
        visible: root._floating && root.label !== ""
        x: floatingLabel.x - 4
        y: 0
        width: floatingLabel.width * floatingLabel.scale + 8
        height: 2
        color: root.labelBackground
    }
    Text {
        id: floatingLabel
        textFormat: Text.PlainText
        text: root.label
        x: 16
        y: root._floating ? -height / 2 * scale : (56 - height) / 2
        scale: root._floating ? 0.75 : 1
        transformOrigin: Item.TopLeft
        color: root._hasError ? Theme.error : input.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.letterSpacing: 0.5
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    }

    // Made only while there is an error to show; most fields never have one.
    Loader {
        id: errorLine
        active: root._hasError
        visible: active
        anchors.top: input.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        sourceComponent: Text {
            textFormat: Text.PlainText
            text: root.errorText
            color: Theme.error
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.letterSpacing: 0.4
            Accessible.role: Accessible.StaticText
            Accessible.name: root.errorText
        }
    }
}
