import QtQuick
import Lorvan

// One cell of the tag grid: the tag's name in the middle of a card. A tap opens the tag, a
// long press asks to delete it; assistive technology reads the tag's name. A name wider than
// the card keeps to one line, cut at its end (never broken at a hyphen), and is shown whole in
// a tooltip.
Card {
    id: root

    property string name

    objectName: "tagCard"
    Accessible.name: name

    StyledText {
        id: label
        anchors.fill: parent
        anchors.margins: 12
        role: "titleMedium"
        text: root.name
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    PlainToolTip {
        objectName: "wholeName"
        text: root.name
        visible: root.hovered && label.truncated
    }
}
