import QtQuick
import Lorvan

// An outlined button that stays pressed in: the tonal colours of MD3's selected state while
// on, the outline alone while off. For a view of a list that the user switches on and off.
//   ToggleButton { text: "Duplicates"; checked: model.duplicatesOnly; onToggled: model.duplicatesOnly = checked }
ButtonBase {
    checkable: true
    containerColor: checked ? Theme.secondaryContainer : "transparent"
    contentColor: checked ? Theme.onSecondaryContainer : Theme.primary
    borderColor: Theme.outline
    Accessible.checkable: true
    Accessible.checked: checked
}
