import QtQuick
import QtQuick.Templates as T
import Lorvan

// One browser profile the import screen offers: "Firefox · default-release · 1,234 bookmarks",
// and in place of the count, while it is counted or when the bookmarks cannot be read, what
// is the matter. A tap (or Enter) asks for the profile's import.
//   BrowserProfileRow { browser: "Firefox"; profileName: "default-release"; bookmarks: 1234 }
T.ItemDelegate {
    id: control

    property string browser
    property string profileName
    property int bookmarks: -1 // -1 until counted
    property string problem

    readonly property color _disabled: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
    readonly property string _count: problem !== "" ? ""
        : bookmarks < 0 ? "counting bookmarks…"
        : Counts.grouped(bookmarks) + (bookmarks === 1 ? " bookmark" : " bookmarks")

    implicitWidth: 480
    implicitHeight: Math.max(56, implicitContentHeight + 16)
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    enabled: problem === ""
    text: browser + " · " + profileName + (_count !== "" ? " · " + _count : "")

    Accessible.name: text
    Accessible.description: problem

    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    contentItem: Row {
        spacing: 16
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "bookmarks"
            color: control.enabled ? Theme.onSurfaceVariant : control._disabled
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: control.availableWidth - 24 - 16 // beside the icon
            spacing: 2
            StyledText {
                width: parent.width
                role: "bodyLarge"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                color: control.enabled ? Theme.onSurface : control._disabled
                text: control.text
            }
            StyledText {
                width: parent.width
                visible: control.problem !== ""
                role: "bodyMedium"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                color: Theme.error
                text: control.problem
            }
        }
    }

    background: Rectangle {
        radius: 12
        color: "transparent"
        StateLayer {
            anchors.fill: parent
            radius: parent.radius
            tint: Theme.onSurface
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
