import QtQuick
import Lorvan

// MD3 text button, for the least prominent actions (e.g. a snack bar's action).
ButtonBase {
    containerColor: "transparent"
    contentColor: Theme.primary
    leftPadding: 12
    rightPadding: iconName !== "" ? 16 : 12
}
