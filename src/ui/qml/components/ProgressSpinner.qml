import QtQuick
import QtQuick.Shapes
import Lorvan

// MD3 circular indeterminate progress indicator.
//   ProgressSpinner { anchors.centerIn: parent; size: 48 }
Item {
    id: root

    property real size: 48
    property color color: Theme.primary
    property bool running: visible
    readonly property real _stroke: Math.max(2, size / 12)

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Loading"

    Shape {
        id: arc
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4

        property real sweep: 90

        ShapePath {
            strokeColor: root.color
            strokeWidth: root._stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: (root.size - root._stroke) / 2
                radiusY: (root.size - root._stroke) / 2
                startAngle: -90
                sweepAngle: arc.sweep
            }
        }

        SequentialAnimation {
            running: root.running
            loops: Animation.Infinite
            NumberAnimation { target: arc; property: "sweep"; from: 20; to: 270; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { target: arc; property: "sweep"; from: 270; to: 20; duration: 700; easing.type: Easing.InOutQuad }
        }
        RotationAnimation on rotation {
            running: root.running
            loops: Animation.Infinite
            from: 0
            to: 360
            duration: 1100
        }
    }
}
