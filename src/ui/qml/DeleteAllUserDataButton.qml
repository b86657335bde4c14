import QtQuick
import Lorvan

// Asks, in a snack bar tied to the screen it is on, whether to delete all of the user's
// data; the bar's action "delete all my data!" starts the deletion (AccountDeletion), which
// signs the user out and says farewell, or says that it failed. Always enabled, no spinner.
ElevatedButton {
    id: root

    objectName: "DeleteAllUserDataButton"
    iconName: "delete_forever"
    text: "Delete all my data"

    onClicked: {
        const screen = Navigation.containingScreen()
        SnackBar.show("Do you want to delete all your data?", {
            action: "delete all my data!",
            owner: screen,
            onAction: function() { AccountDeletion.deleteAllUserData(screen) }
        })
    }
}
