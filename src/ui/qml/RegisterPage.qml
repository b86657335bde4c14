import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Lorvan

// The registration screen, pushed over the login page. It opens filled from the current
// LoginStateInitialData, checks the form and that both passwords are exactly equal, sends
// LoginRegisterButtonPressed and closes at once; the login page beneath shows the outcome.
ScreenPage {
    id: root

    objectName: "RegisterPage"
    title: "Lorvan Register new Account"

    function _fillFromState() {
        if (LoginAttempt.status === LoginAttempt.Prefilled) {
            url.text = LoginAttempt.url
            username.text = LoginAttempt.username
        }
    }

    function _handleSubmit() {
        if (!form.validate())
            return
        if (!FormRules.passwordsMatch(password.text, repeatPassword.text)) {
            SnackBar.show("the passwords do not match", { error: true })
            return
        }
        LoginAttempt.registerButtonPressed(url.text, username.text, password.text)
        Navigation.close(root)
    }

    Component.onCompleted: _fillFromState()
    T.StackView.onActivated: url.forceActiveFocus()

    Connections {
        target: LoginAttempt
        // Closing starts an exit animation during which the page still exists; from the
        // moment it is closed the outcome belongs to the login page beneath, alone.
        enabled: root.T.StackView.status === T.StackView.Activating
                 || root.T.StackView.status === T.StackView.Active
        function onDelivered(status) {
            if (status === LoginAttempt.Prefilled)
                root._fillFromState()
            else if (status === LoginAttempt.Failed)
                SnackBar.show(LoginAttempt.error, { error: true })
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Form {
            id: form
            width: Math.min(400, parent.width - 32)
            x: (parent.width - width) / 2
            y: Math.max(24, (parent.height - implicitHeight) / 2)

            OutlinedTextField {
                id: url
                objectName: "url"
                Layout.fillWidth: true
                label: "Url"
                focus: true
                input.inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                onAccepted: root._handleSubmit()
            }
            OutlinedTextField {
                id: username
                objectName: "username"
                Layout.fillWidth: true
                label: "Username"
                required: true
                input.inputMethodHints: Qt.ImhNoAutoUppercase
                onAccepted: root._handleSubmit()
            }
            PasswordField {
                id: password
                objectName: "password"
                Layout.fillWidth: true
                label: "Password"
                required: true
                onAccepted: root._handleSubmit()
            }
            PasswordField {
                id: repeatPassword
                objectName: "repeatPassword"
                Layout.fillWidth: true
                label: "Repeat Password"
                required: true
                onAccepted: root._handleSubmit()
            }
            FilledButton {
                objectName: "register"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: "Register"
                busy: LoginAttempt.inProgress
                onClicked: root._handleSubmit()
            }
        }
    }
}
