import QtQuick
import Lorvan

// One cell of the tag grid: the tag's name in the middle of a card. A tap opens the tag, a
// long press asks to delete it; assistive technology reads the tag's name.
Card {
    id: root

    property string name

    objectName: "tagCard"
    Accessible.name: name

    StyledText {
        anchors.fill: parent
        anchors.margins: 12
        role: "titleMedium"
        text: root.name
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 3
        Accessible.ignored: true
    }
}
