import QtQuick
import Lorvan

// An icon by name: any ligature of the Material Icons font ("refresh", "logout",
// "label_outline", "bookmark_border", ...), or one of the outline icons the font lacks,
// drawn here ("book_outline").
//   Icon { name: "refresh"; size: 24; color: Theme.onSurfaceVariant }
Item {
    id: root

    property string name
    property real size: 24
    property color color: Theme.onSurfaceVariant

    readonly property var _drawnPaths: ({
        "book_outline": "M18 2H6c-1.1 0-2 .9-2 2v16c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zM9 4h2v5l-1-.75L9 9V4zm9 16H6V4h1v9l3-2.25L13 13V4h5v16z"
    })
    readonly property bool _drawn: _drawnPaths[name] !== undefined

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        visible: !root._drawn
        anchors.centerIn: parent
        text: root.name
        color: root.color
        font.family: Theme.iconFontFamily
        font.pixelSize: root.size
    }

    // Only the few drawn icons pay for a shape, and for loading the shapes module: by URL, so
    // that loading this file does not load that one.
    Loader {
        active: root._drawn
        Component.onCompleted: setSource("qrc:/Lorvan/DrawnIcon.qml", {
            path: Qt.binding(() => root._drawnPaths[root.name] || ""),
            size: Qt.binding(() => root.size),
            color: Qt.binding(() => root.color)
        })
    }
}
