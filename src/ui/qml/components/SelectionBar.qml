import QtQuick
import QtQuick.Layouts
import Lorvan

// MD3 contextual top app bar, shown above a grid while cards are picked: a close button that
// ends the selection, "N selected", and the actions for the picked cards as icon buttons. Esc
// on any of its buttons ends the selection too, as it does on the grid.
//   SelectionBar { count: selection.count; onCloseClicked: selection.clear()
//                  IconButton { iconName: "delete"; toolTip: "Delete"; onClicked: ... } }
Rectangle {
    id: root

    property int count: 0
    default property alias actions: actionRow.data

    signal closeClicked()

    objectName: "selectionBar"
    implicitHeight: 64
    color: Theme.surfaceContainer
    visible: count > 0

    Accessible.role: Accessible.ToolBar
    Accessible.name: title.text

    Keys.onEscapePressed: root.closeClicked()

    // Taps that miss the buttons stay on the bar, not on the cards under it.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        IconButton {
            objectName: "clearSelection"
            Layout.leftMargin: 4
            iconName: "close"
            toolTip: "Clear selection"
            iconColor: Theme.onSurface
            onClicked: root.closeClicked()
        }

        StyledText {
            id: title
            objectName: "selectionCount"
            role: "titleLarge"
            text: Counts.grouped(root.count) + " selected"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            // A narrow window leaves the count little room beside six actions: it stays on one
            // line in a smaller size, down to that of titleMedium, and is cut only beyond.
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 16
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Row {
            id: actionRow
            spacing: 0
            Layout.rightMargin: 4
        }
    }
}
