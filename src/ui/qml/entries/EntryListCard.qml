import QtQuick
import QtQuick.Layouts
import Lorvan

// One cell of the entry grid: the link button, the entry's name and one line of its notes,
// and the number of its tags under the label icon. A tap opens the detail page, a long press
// asks whether to delete the entry. In the Link health view the line under the name says how
// the link fared (in place of the notes, where it was checked) and a third one when.
//   EntryListCard { entry: filtered.entry(row) }
Card {
    id: root

    objectName: "EntryListCard"

    // An `entry` value; nothing until the grid hands the card its cell.
    property var entry: null

    readonly property string _name: entry !== null ? entry.name : ""
    readonly property string _notes: entry !== null ? entry.notes : ""
    // The latest check's reason and when it was made; empty outside the Link health view.
    property string linkReason
    property string checkedWhen

    readonly property string _line: linkReason !== "" ? linkReason : _notes

    Accessible.name: _name
    // In the Link health view each line is read as a sentence of its own, with the whole of
    // any address the card shortens.
    Accessible.description: checkedWhen !== "" ? (_line !== "" ? _sentence(_line) + " " : "") + _sentence(checkedWhen)
                                               : _notes

    function _sentence(line) {
        return /[.!?]$/.test(line) ? line : line + "."
    }

    // While entries are picked a tap picks too; otherwise it opens the entry.
    onClicked: picking ? pickToggled() : Navigation.openEntry(root.entry)
    onPressAndHold: _confirmDeletion()

    // The confirmation names this entry and deletes it when pressed, even if the grid has been
    // drawn again without this card in the meantime: the action keeps its own reference to
    // the container and the record, nothing of the card.
    function _confirmDeletion() {
        const entries = EntryCollection
        const record = root.entry
        SnackBar.show("Do you want to delete Entry " + record.name + "?", {
            action: "Delete",
            onAction: function() { entries.deleteEntry(record) }
        })
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 16
        spacing: 8

        IconButton {
            objectName: "openLink"
            iconName: "open_in_browser"
            toolTip: "Open in browser"
            // A tab stop of the grid's current card only: the grid is one stop as a whole.
            focusPolicy: root.activeFocusOnTab ? Qt.StrongFocus : Qt.ClickFocus
            Layout.alignment: Qt.AlignVCenter
            onClicked: UrlOpener.open(root.entry.url)
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            StyledText {
                objectName: "title"
                role: "titleMedium"
                text: root._name
                textFormat: Text.PlainText
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            StyledText {
                id: subtitle
                objectName: "subtitle"
                role: "bodyMedium"
                visible: text !== "" || root.checkedWhen === ""
                // An address in the check's reason keeps its host and the end of its path
                // where the line is short of room; the tooltip has the whole line.
                text: root.linkReason !== "" ? AddressText.fitted(root.linkReason, font, width) : root._notes
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                Layout.fillWidth: true

                PlainToolTip {
                    objectName: "wholeLine"
                    text: root.linkReason
                    visible: root.hovered && root.linkReason !== "" && (subtitle.text !== root.linkReason || subtitle.truncated)
                }
            }
            StyledText {
                objectName: "checkedWhen"
                visible: root.checkedWhen !== ""
                role: "labelSmall"
                text: root.checkedWhen
                color: Theme.onSurfaceVariant
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }

        Column {
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "label_outline"
                size: 20
            }
            StyledText {
                objectName: "tagCount"
                anchors.horizontalCenter: parent.horizontalCenter
                role: "labelMedium"
                text: (root.entry !== null ? root.entry.tags.length : 0).toString()
                color: Theme.onSurfaceVariant
            }
        }
    }
}
