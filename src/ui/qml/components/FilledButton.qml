import QtQuick
import Lorvan

// MD3 filled button, for the main action of a screen.
//   FilledButton { text: "Login"; busy: loginInProgress; onClicked: submit() }
ButtonBase {
    containerColor: Theme.primary
    contentColor: Theme.onPrimary
}
