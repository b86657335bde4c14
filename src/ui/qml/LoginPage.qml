import QtQuick
import QtQuick.Layouts
import Lorvan

// The sign-in screen, shown by the home layouts whenever the user is signed out. It fills
// Url and Username from every LoginStateInitialData (the Password is never set), sends
// LoginButtonPressed when the form is valid, shows a spinner in "Login" while a request
// runs, and a red snack bar for every delivered LoginStateFailure. "Register" opens the
// register page on top; this page stays underneath with its texts.
FocusScope {
    id: root

    objectName: "LoginPage"

    function _fillFromState() {
        if (LoginAttempt.status === LoginAttempt.Prefilled) {
            url.text = LoginAttempt.url
            username.text = LoginAttempt.username
        }
    }

    function _handleSubmit() {
        if (!form.validate())
            return
        LoginAttempt.loginButtonPressed(url.text, username.text, password.text)
    }

    Component.onCompleted: {
        _fillFromState()
        url.forceActiveFocus()
    }

    Connections {
        target: LoginAttempt
        function onDelivered(status) {
            if (status === LoginAttempt.Prefilled)
                root._fillFromState()
            else if (status === LoginAttempt.Failed)
                SnackBar.show(LoginAttempt.error, { error: true })
        }
    }

    // No background of its own: the page always lies on the window, whose colour is the
    // surface colour, and painting that again would only cost a software renderer time.

    TopAppBar {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Lorvan"
    }

    Flickable {
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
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
            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                spacing: 16
                FilledButton {
                    objectName: "login"
                    text: "Login"
                    busy: LoginAttempt.inProgress
                    onClicked: root._handleSubmit()
                }
                OutlinedButton {
                    objectName: "register"
                    text: "Register"
                    onClicked: Navigation.openRegistration()
                }
            }
        }
    }
}
