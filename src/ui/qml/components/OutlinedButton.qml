import QtQuick
import Lorvan

// MD3 outlined button, for a secondary action.
//   OutlinedButton { text: "refresh"; iconName: "refresh"; onClicked: EntryCollection.refresh() }
ButtonBase {
    containerColor: "transparent"
    contentColor: Theme.primary
    borderColor: Theme.outline
}
