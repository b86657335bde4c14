import QtQuick
import Lorvan

// What a page shows in place of its list while the list's container holds none: a prompt to
// refresh before the first load, a spinner while a request is under way, or the error text.
//   StateView { status: TagCollection.status; error: TagCollection.error }
Item {
    id: root

    // A ListStatus value.
    property int status: ListStatus.Initial
    property string error
    property color promptColor: Theme.onSurfaceVariant
    property color errorColor: Theme.error

    StyledText {
        objectName: "stateText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: root.status === ListStatus.Initial || root.status === ListStatus.Failed
        role: "bodyLarge"
        text: root.status === ListStatus.Failed ? root.error : "Please refresh!"
        color: root.status === ListStatus.Failed ? root.errorColor : root.promptColor
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ProgressSpinner {
        objectName: "stateSpinner"
        anchors.centerIn: parent
        visible: root.status === ListStatus.Loading
    }
}
