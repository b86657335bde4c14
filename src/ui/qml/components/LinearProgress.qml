import QtQuick
import Lorvan

// MD3 determinate linear progress indicator: the active part in the primary colour, a gap, and
// the track; `value` runs from 0 to 1.
//   LinearProgress { width: parent.width; value: done / total }
Item {
    id: root

    property real value: 0
    readonly property real _clamped: Math.max(0, Math.min(1, value))

    implicitWidth: 240
    implicitHeight: 4
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(_clamped * 100) + " percent"

    Rectangle {
        id: active
        width: root.width * root._clamped
        height: parent.height
        radius: height / 2
        color: Theme.primary
        visible: width > 0
    }
    Rectangle {
        readonly property real gap: active.visible ? 4 : 0
        x: active.width + gap
        width: Math.max(0, root.width - x)
        height: parent.height
        radius: height / 2
        color: Theme.secondaryContainer
    }
}
