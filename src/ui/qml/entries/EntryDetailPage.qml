import QtQuick
import QtQuick.Layouts
import Lorvan

// The whole of one entry: its name with "edit" and "delete", a strip of its tags, its link and
// its notes. The page shows the record as it was handed over and does not follow later loads.
//   Navigation.openEntry(entry)
ScreenPage {
    id: root

    objectName: "EntryDetailPage"

    property entry entry

    title: "Entry " + entry.name

    function _edit() {
        Navigation.editEntry(root.entry)
    }

    // The bar belongs to this page: closing the page takes it away, so its action can only
    // act while the page is shown.
    function _confirmDeletion() {
        SnackBar.show("Do you want to delete Entry " + root.entry.name + "?", {
            action: "Delete",
            owner: root,
            onAction: function() {
                EntryCollection.deleteEntry(root.entry)
                Navigation.close(root)
            }
        })
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            Flow {
                objectName: "heading"
                Layout.fillWidth: true
                spacing: 12

                StyledText {
                    objectName: "name"
                    role: "headlineSmall"
                    font.bold: true
                    text: root.entry.name
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, parent.width)
                    height: 40
                    verticalAlignment: Text.AlignVCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                OutlinedButton {
                    objectName: "edit"
                    text: "edit"
                    iconName: "edit"
                    onClicked: root._edit()
                }
                OutlinedButton {
                    objectName: "delete"
                    text: "delete"
                    iconName: "delete"
                    onClicked: root._confirmDeletion()
                }
            }

            ListView {
                objectName: "tagStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.entry.tags
                delegate: Item {
                    id: chipCell
                    required property var modelData
                    width: chip.width
                    height: 50
                    Chip {
                        id: chip
                        objectName: "tagChip"
                        anchors.verticalCenter: parent.verticalCenter
                        text: parent.modelData.name
                        maximumWidth: chipCell.ListView.view.width
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                IconButton {
                    objectName: "openLink"
                    iconName: "open_in_browser"
                    toolTip: "Open in browser"
                    Layout.alignment: Qt.AlignTop
                    onClicked: UrlOpener.open(root.entry.url)
                }
                StyledText {
                    objectName: "url"
                    role: "bodyLarge"
                    text: root.entry.url
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    elide: Text.ElideNone
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                }
            }

            StyledText {
                objectName: "notes"
                role: "bodyLarge"
                text: root.entry.notes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                Layout.fillWidth: true
            }
        }
    }
}
