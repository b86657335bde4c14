import QtQuick
import Lorvan

// The button at the end of the create form's URL field that fetches the page's title. While
// the fetch runs it is Stop, with a spinner around it: a page that never answers need not
// hold the form until the time runs out. One button for both, so the keyboard focus stays on
// it. (Editing the URL or closing the form cancels the fetch too.)
Item {
    id: root

    property bool running: false
    signal fetchRequested()
    signal stopRequested()

    implicitWidth: 40
    implicitHeight: 40

    // Made only while a fetch runs, like the buttons' spinners.
    Loader {
        objectName: "fetchTitleSpinner"
        anchors.centerIn: parent
        active: root.running
        Component.onCompleted: setSource("qrc:/Lorvan/ProgressSpinner.qml", { size: 36 })
    }
    IconButton {
        objectName: "fetchTitle"
        anchors.fill: parent
        iconName: root.running ? "stop" : "title"
        toolTip: root.running ? "Stop fetching the title" : "Fetch the page's title"
        onClicked: root.running ? root.stopRequested() : root.fetchRequested()
    }
}
