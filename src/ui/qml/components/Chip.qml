import QtQuick
import Lorvan

// MD3 assist chip: 32 high, corner radius 8, outlined, a label and an optional leading icon.
//   Chip { text: tag.name }
Rectangle {
    id: root

    property string text
    property string iconName

    implicitWidth: row.implicitWidth + (iconName !== "" ? 16 : 32)
    implicitHeight: 32
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Theme.outlineVariant

    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Icon {
            visible: root.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: root.iconName
            size: 18
            color: Theme.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
            font.letterSpacing: 0.1
        }
    }
}
