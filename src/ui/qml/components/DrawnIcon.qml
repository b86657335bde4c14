import QtQuick
import QtQuick.Shapes
import Lorvan

// An icon drawn from an SVG path in the 24 by 24 grid of the Material icons, for the outline
// icons that the icon font lacks. Use Icon, which picks this or the font by name.
Shape {
    id: root

    property string path
    property real size: 24
    property color color: Theme.onSurfaceVariant

    width: 24
    height: 24
    scale: size / 24
    transformOrigin: Item.TopLeft
    layer.enabled: true
    layer.samples: 4

    ShapePath {
        fillColor: root.color
        strokeColor: "transparent"
        PathSvg { path: root.path }
    }
}
