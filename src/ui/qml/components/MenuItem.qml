import QtQuick
import QtQuick.Templates as T
import Lorvan

// One item of a Menu: 48 high, a label with an optional leading icon. With
// `unavailableReason` set it is disabled and says why, under its label and to a screen reader.
//   MenuItem { text: "Check links"; iconName: "fact_check"; onTriggered: ... }
T.MenuItem {
    id: control

    property string iconName
    property string unavailableReason

    implicitWidth: Math.max(112, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
    width: parent ? parent.width : implicitWidth
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    // A hidden item is no stop of the keyboard either: the menu skips disabled ones.
    enabled: visible && unavailableReason === ""
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.description: unavailableReason

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    readonly property color _content: control.enabled ? Theme.onSurface
                                      : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    contentItem: Row {
        spacing: 12
        Icon {
            visible: control.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: control.enabled ? Theme.onSurfaceVariant : control._content
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            StyledText {
                role: "labelLarge"
                text: control.text
                color: control._content
                elide: Text.ElideNone
            }
            StyledText {
                visible: control.unavailableReason !== ""
                role: "bodySmall"
                text: control.unavailableReason
                color: Theme.onSurfaceVariant
                width: Math.min(implicitWidth, control.availableWidth - (control.iconName !== "" ? 36 : 0))
                wrapMode: Text.Wrap
                elide: Text.ElideNone
            }
        }
    }

    background: Rectangle {
        color: "transparent"
        StateLayer {
            anchors.fill: parent
            tint: Theme.onSurface
            hovered: control.hovered && control.enabled
            pressed: control.pressed
            focused: control.highlighted || control.visualFocus
        }
    }
}
