import QtQuick
import Lorvan

// Text in one of the Material Design 3 type roles, in Roboto:
// displaySmall, headlineSmall, titleLarge, titleMedium, titleSmall,
// bodyLarge, bodyMedium, bodySmall, labelLarge, labelMedium, labelSmall.
//   StyledText { role: "titleLarge"; text: "Profile" }
Text {
    id: root
    textFormat: Text.PlainText

    property string role: "bodyMedium"

    readonly property var _roles: ({
        "displaySmall": [36, Font.Normal, 0],
        "headlineSmall": [24, Font.Normal, 0],
        "titleLarge": [22, Font.Normal, 0],
        "titleMedium": [16, Font.Medium, 0.15],
        "titleSmall": [14, Font.Medium, 0.1],
        "bodyLarge": [16, Font.Normal, 0.5],
        "bodyMedium": [14, Font.Normal, 0.25],
        "bodySmall": [12, Font.Normal, 0.4],
        "labelLarge": [14, Font.Medium, 0.1],
        "labelMedium": [12, Font.Medium, 0.5],
        "labelSmall": [11, Font.Medium, 0.5]
    })
    readonly property var _style: _roles[role] || _roles["bodyMedium"]

    color: Theme.onSurface
    font.family: Theme.fontFamily
    font.pixelSize: _style[0]
    font.weight: _style[1]
    font.letterSpacing: _style[2]
    elide: Text.ElideRight
}
