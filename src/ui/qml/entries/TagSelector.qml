import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// The multi-select tag field of the entry list filters and the entry forms. Closed, it shows
// "Tags" or the picked names joined by " , "; opened, one 48-pixel row per tag on offer, with
// a check box ticked when the tag is picked. Tapping a row toggles its tag (a new pick goes to
// the end) and the menu stays open, so several tags can be toggled in turn.
//   TagSelector { selection: pickedTags; options: TagCollection.tags }
FocusScope {
    id: root

    property TagSelection selection
    // The tags on offer, in their order.
    property list<tag> options
    readonly property alias menuOpen: menu.visible
    readonly property alias optionCount: optionsModel.count
    readonly property string _closedText: root.selection ? root.selection.closedText : "Tags"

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
        Accessible.description: root._closedText

        Keys.onReturnPressed: menu.open()
        Keys.onEnterPressed: menu.open()
        Keys.onDownPressed: menu.open()
        onClicked: menu.open()

        contentItem: Item {
            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 12 + 24 + 8 // clear of the arrow
                anchors.verticalCenter: parent.verticalCenter
                text: root._closedText
                elide: Text.ElideRight
                color: root.selection && root.selection.count > 0 ? Theme.onSurface : Theme.onSurfaceVariant
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.letterSpacing: 0.5
            }
            Icon {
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

        // Made with the menu rather than deferred to its opening, so that the rows stay
        // children of the selector in the object tree, where the screen tests find them.
        contentItem: ListView { // qmllint disable deferred-property-id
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
                rowFocus: activeFocus
                font.family: Theme.fontFamily
                font.pixelSize: 14
                Accessible.name: model.name
                onClicked: optionsModel.toggle(index)
            }
        }
    }
}
