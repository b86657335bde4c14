import QtQuick

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// A soft shadow under a rounded surface, for the MD3 elevation levels 1 to 3. Place it as the
// first child of the surface's background, filling it. Qt Quick 6.4 has no blur effect of its
// own, so the shadow is a few stacked, faint outlines.
Item {
    id: root

    property int level: 1
    property real radius: 0

    visible: level > 0
    z: -1

    Repeater {
        model: root.level > 0 ? 3 : 0
        Rectangle {
            required property int index
            anchors.fill: parent
            anchors.margins: -index * 0.75
            anchors.topMargin: -index * 0.5 + root.level * 0.75
            anchors.bottomMargin: -index * 0.75 - root.level * 1.25
            radius: root.radius + index * 0.75
            color: "transparent"
            border.width: index + 1
            border.color: Qt.rgba(0, 0, 0, (0.09 - index * 0.025) * Math.min(root.level, 2))
        }
    }
}
