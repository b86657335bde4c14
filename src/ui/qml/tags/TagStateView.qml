import QtQuick
import Lorvan

// What the tag page shows in place of the grid while TagBloc holds no tag list: a prompt to
// refresh before the first load, a spinner while a request is under way, or the error text.
Item {
    id: root

    property string tagState
    property string error

    StyledText {
        objectName: "tagStateText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        visible: root.tagState === "TagStateInitial" || root.tagState === "TagStateError"
        role: "bodyLarge"
        text: root.tagState === "TagStateError" ? root.error : "Please refresh!"
        color: root.tagState === "TagStateError" ? Theme.error : Theme.onSurfaceVariant
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        elide: Text.ElideNone
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    ProgressSpinner {
        objectName: "tagSpinner"
        anchors.centerIn: parent
        visible: root.tagState === "TagStateLoading"
    }
}
