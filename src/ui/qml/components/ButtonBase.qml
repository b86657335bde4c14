import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// Shared look and behaviour of the MD3 buttons (use FilledButton, OutlinedButton,
// ElevatedButton or TextButton): 40 high, fully rounded, an optional leading icon, Enter or
// Space presses it, and `busy` shows a spinner in place of the label while the button keeps
// its size and stays enabled.
T.Button {
    id: control

    property string iconName
    property bool busy: false
    property color containerColor: "transparent"
    property color contentColor: Theme.primary
    property color borderColor: "transparent"
    property int elevation: 0

    readonly property color _content: enabled ? contentColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    implicitWidth: Math.max(64, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 40
    leftPadding: iconName !== "" ? 16 : 24
    rightPadding: 24
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.1
    font.capitalization: Font.MixedCase

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: busy ? "busy" : ""

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    // No ids inside: an id would make Qt Quick build this item ahead of its turn.
    contentItem: Item {
        // The label's row, which keeps its width while the spinner stands in for it.
        implicitWidth: children[0].implicitWidth
        implicitHeight: 20

        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: !control.busy
            // Made only for a button with an icon: even an empty icon text loads the icon
            // font, which a window of plain buttons does not need.
            Loader {
                active: control.iconName !== ""
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Icon {
                    name: control.iconName
                    size: 18
                    color: control._content
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: control._content
            }
        }

        // Made only while busy: most buttons never are, and a spinner is not free to make. By
        // URL, so that a window of buttons does not load the shapes module before it is needed.
        Loader {
            anchors.centerIn: parent
            active: control.busy
            Component.onCompleted: setSource("qrc:/Lorvan/ProgressSpinner.qml", {
                size: 20,
                color: Qt.binding(() => control._content)
            })
        }
    }

    background: Rectangle {
        implicitHeight: 40
        radius: height / 2
        color: control.enabled ? control.containerColor
                               : (control.containerColor.a > 0 ? Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12) : "transparent")
        border.width: control.borderColor.a > 0 ? 1 : 0
        border.color: control.enabled ? control.borderColor : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)

        // The shadow is made only for buttons that have one.
        Loader {
            anchors.fill: parent
            z: -1
            active: control.elevation > 0
            sourceComponent: Elevation {
                radius: height / 2
                level: control.enabled ? control.elevation + (control.hovered ? 1 : 0) : 0
            }
        }
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            tint: control.contentColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            shown: control.visualFocus
            controlRadius: parent.radius
        }
    }
}
