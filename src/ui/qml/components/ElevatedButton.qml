import QtQuick
import Lorvan

// MD3 elevated (raised) button.
//   ElevatedButton { text: "Delete all my data"; iconName: "delete_forever" }
ButtonBase {
    containerColor: Theme.surfaceContainerLow
    contentColor: Theme.primary
    elevation: 1
}
