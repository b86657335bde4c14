import QtQuick
import QtQuick.Templates as T
import Lorvan

// A thin, passive mark of the scroll position that shows while the view moves.
//   ListView { T.ScrollIndicator.vertical: VerticalScrollIndicator {} }
T.ScrollIndicator {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    padding: 2

    contentItem: Rectangle {
        implicitWidth: 4
        implicitHeight: 4
        radius: 2
        color: Theme.onSurface
        visible: control.size < 1.0
        opacity: 0

        states: State {
            name: "shown"
            when: control.active
            PropertyChanges {
                control.contentItem.opacity: 0.26
            }
        }
        transitions: Transition {
            from: "shown"
            SequentialAnimation {
                PauseAnimation { duration: 450 }
                NumberAnimation { target: control.contentItem; property: "opacity"; to: 0; duration: 200 }
            }
        }
    }
}
