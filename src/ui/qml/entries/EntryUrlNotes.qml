import QtQuick
import QtQuick.Layouts
import Lorvan

// The lines under an entry form's URL field, there only while they have something to say:
// the entry that already has this URL (another one than `entryId`, the entry being edited),
// with a way to open it, and why fetching the page's title failed. Neither blocks saving:
// two entries with one URL may be what the user wants, and a page that gave no title is no
// fault of the form; so both read as supporting text, not in the colour of an error.
ColumnLayout {
    id: root

    property string url
    property string entryId
    property string fetchError

    // Looked up again when the URL changes or a new list arrives; one hash probe each time.
    readonly property entry duplicate: {
        EntryCollection.entryCount
        return EntryCollection.entryWithUrl(root.url, root.entryId)
    }
    readonly property bool _hasDuplicate: root.duplicate.id !== ""

    visible: _hasDuplicate || fetchError !== ""
    spacing: 4

    RowLayout {
        objectName: "duplicateHint"
        visible: root._hasDuplicate
        Layout.fillWidth: true
        Layout.leftMargin: 16
        spacing: 8

        Text {
            objectName: "duplicateText"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: root._hasDuplicate ? "Already in your collection as \u201c" + root.duplicate.name + "\u201d." : ""
            color: Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.letterSpacing: 0.4
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        TextButton {
            objectName: "openDuplicate"
            text: "Open it"
            onClicked: Navigation.openEntry(root.duplicate)
        }
    }

    Text {
        objectName: "titleFetchError"
        visible: root.fetchError !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        text: root.fetchError
        color: Theme.onSurfaceVariant
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.letterSpacing: 0.4
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
