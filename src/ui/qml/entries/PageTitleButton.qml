import QtQuick
import Lorvan

// The button at the end of the create form's URL field that fetches the page's title; a
// spinner in its place while the fetch runs (editing the URL or closing the form cancels it).
Item {
    id: root

    property bool running: false
    signal clicked()

    implicitWidth: 40
    implicitHeight: 40

    IconButton {
        objectName: "fetchTitle"
        anchors.fill: parent
        visible: !root.running
        iconName: "title"
        toolTip: "Fill in the name from the page"
        onClicked: root.clicked()
    }
    // Made only while a fetch runs, like the buttons' spinners.
    Loader {
        objectName: "fetchTitleSpinner"
        anchors.centerIn: parent
        active: root.running
        Component.onCompleted: setSource("qrc:/Lorvan/ProgressSpinner.qml", { size: 24 })
    }
}
