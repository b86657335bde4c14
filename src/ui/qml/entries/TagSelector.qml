import QtQuick
import QtQuick.Templates as T
import Lorvan

// The multi-select tag field of the entry list filters and the entry forms. Closed, it shows
// "Tags" or the picked names joined by " , "; opened, one 48-pixel row per tag on offer, with
// a check box ticked when the tag is picked. Tapping a row toggles its tag (a new pick goes to
// the end) and the menu stays open, so several tags can be toggled in turn.
//   TagSelector { selection: pickedTags; options: TagCollection.tagRecords }
FocusScope {
    id: root

    property TagSelection selection
    // The tags on offer, in their order: a QList<Tag> (TagCollection.tagRecords) or {id, name} maps.
    property var options
    readonly property alias menuOpen: menu.visible
    readonly property alias optionCount: optionsModel.count

    function open() { menu.open() }
    function close() { menu.close() }

    implicitWidth: 280
    implicitHeight: 56

    TagOptionsModel {
        id: optionsModel
        options: root.options
        selection: root.selection
    }

    T.AbstractButton {
        id: field
        objectName: "tagSelectorField"
        anchors.fill: parent
        focus: true
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true

        Accessible.role: Accessible.ComboBox
        Accessible.name: "Tags"
        Accessible.description: closedText.text

        Keys.onReturnPressed: menu.open()
        Keys.onEnterPressed: menu.open()
        Keys.onDownPressed: menu.open()
        onClicked: menu.open()

        contentItem: Item {
            Text {
                id: closedText
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: arrow.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.selection ? root.selection.closedText : "Tags"
                elide: Text.ElideRight
                color: root.selection && root.selection.count > 0 ? Theme.onSurface : Theme.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.letterSpacing: 0.5
            }
            Icon {
                id: arrow
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: menu.visible ? "arrow_drop_up" : "arrow_drop_down"
                color: Theme.onSurfaceVariant
            }
        }

        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: field.activeFocus || menu.visible ? 2 : 1
            border.color: field.activeFocus || menu.visible ? Theme.primary
                        : field.hovered ? Theme.onSurface : Theme.outline
        }
    }

    T.Popup {
        id: menu
        objectName: "tagSelectorMenu"
        y: field.height + 4
        width: root.width
        height: Math.min(list.contentHeight + topPadding + bottomPadding, 48 * 6 + 16)
        topPadding: 8
        bottomPadding: 8
        leftPadding: 0
        rightPadding: 0
        // Modal, so that Escape closes the menu and not the screen under it.
        modal: true
        dim: false
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        onClosed: field.forceActiveFocus()

        background: Rectangle {
            radius: 4
            color: Theme.surfaceContainer
            Elevation {
                anchors.fill: parent
                radius: parent.radius
                level: 2
            }
        }

        contentItem: ListView {
            id: list
            objectName: "tagSelectorList"
            clip: true
            focus: true
            model: optionsModel
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollIndicator.vertical: VerticalScrollIndicator {}

            delegate: CheckBox {
                required property int index
                required property var model

                objectName: "tagOption_" + model.id
                width: ListView.view.width
                height: 48
                leftPadding: 12
                text: model.name
                checkState: model.checked ? Qt.Checked : Qt.Unchecked
                // The pick lives in the selection: a click asks it to toggle, and the tick
                // follows from there.
                nextCheckState: function() { return checkState }
                focus: ListView.isCurrentItem
                font.family: Theme.fontFamily
                font.pixelSize: 14
                Accessible.name: model.name
                onClicked: optionsModel.toggle(index)
            }
        }
    }
}
