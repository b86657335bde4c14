import QtQuick
import Lorvan

// One link that was not imported (or item that was not done), as the preview and the report
// list it: its outcome (if given), name, URL and the reason, in plain text.
Item {
    id: root

    property string outcome
    property string name
    property string url
    property string reason
    // A refusal or a failure; a skipped duplicate or an item left after Cancel is none.
    property bool fault: true
    // The whole address over as many lines as it takes, where what refused it may be anywhere
    // in it (a "#" in the middle); cut in the middle otherwise.
    property bool wholeUrl: false

    implicitHeight: column.implicitHeight + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: (outcome ? outcome + ": " : "") + name + ", " + url + ": " + reason

    Column {
        id: column
        x: 16
        y: 8
        width: parent.width - 32
        spacing: 2

        StyledText {
            width: parent.width
            role: "titleSmall"
            text: (root.outcome ? root.outcome + " · " : "") + (root.name || root.url)
        }
        StyledText {
            width: parent.width
            role: "bodySmall"
            color: Theme.onSurfaceVariant
            visible: root.url !== "" && root.url !== root.name
            text: root.url
            wrapMode: root.wholeUrl ? Text.WrapAnywhere : Text.NoWrap
            elide: root.wholeUrl ? Text.ElideNone : Text.ElideMiddle
        }
        StyledText {
            width: parent.width
            role: "bodyMedium"
            color: root.fault ? Theme.error : Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            text: root.reason
        }
    }
}
