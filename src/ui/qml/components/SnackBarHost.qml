import QtQuick
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// Draws the snack bars of its window (see SnackBar): place one in the window, above every
// screen, filling it. The current bar sits at the bottom (above `bottomInset`), on the inverse
// surface colour (on the error colour for an error bar), with its action as a text button; a
// downward swipe dismisses it. Assistive technology sees the bar as an alert named by its message.
Item {
    id: root

    readonly property var queue: SnackBar.queue
    // The height kept free at the bottom, e.g. for the job bar: a bar never covers what it
    // may be about.
    property real bottomInset: 0

    z: 1000

    // The bar exists only while one shows: most of the time none does, and the window's
    // first frame need not wait for making one.
    Loader {
        anchors.fill: parent
        active: root.queue !== null && root.queue.showing
        sourceComponent: Item {
            Rectangle {
                id: bar
                objectName: "snackBar"

                readonly property bool error: root.queue ? root.queue.error : false
                readonly property real restY: root.height - root.bottomInset - height - 12
                property real dragOffset: 0

                width: Math.min(root.width - 24, 600)
                height: Math.max(48, message.implicitHeight + 28)
                x: (root.width - width) / 2
                y: restY + dragOffset
                radius: 4
                color: error ? Theme.error : Theme.inverseSurface

                Accessible.role: Accessible.AlertMessage
                Accessible.name: message.text

                Elevation {
                    anchors.fill: parent
                    radius: parent.radius
                    level: 3
                }

                Text {
                    id: message
                    textFormat: Text.PlainText

                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: action.visible ? action.left : parent.right
                    anchors.rightMargin: action.visible ? 8 : 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.queue ? root.queue.message : ""
                    wrapMode: Text.Wrap
                    color: bar.error ? Theme.onError : Theme.inverseOnSurface
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.letterSpacing: 0.25
                    Accessible.ignored: true
                }

                TextButton {
                    id: action
                    visible: text !== ""
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.queue ? root.queue.actionLabel : ""
                    contentColor: bar.error ? Theme.onError : Theme.inversePrimary
                    focusPolicy: Qt.TabFocus
                    onClicked: root.queue.triggerAction()
                }

                DragHandler {
                    id: swipe
                    target: null
                    xAxis.enabled: false
                    onTranslationChanged: bar.dragOffset = Math.max(0, translation.y)
                    onActiveChanged: {
                        if (active)
                            return
                        if (bar.dragOffset > bar.height / 2)
                            root.queue.dismiss()
                        bar.dragOffset = 0
                    }
                }

                // Every new bar, even one with the same text as the last, fades in afresh.
                Connections {
                    target: root.queue
                    function onSerialChanged() { appear.restart() }
                }
                NumberAnimation on opacity {
                    id: appear
                    from: 0
                    to: 1
                    duration: 150
                }
            }
        }
    }
}
