import QtQuick
import Lorvan

// Import of a bookmark file: the file chooser first (unless the file came with the screen, as
// from a drop onto the window), then the file is read off the user-interface thread and the
// preview says what would happen before anything is sent: the links, how many are new,
// already in the collection or refused (each with its reason), and the tags to be created,
// with the two options. "Import" starts the job and closes the screen; the progress and the
// report follow in the window's job bar. Leaving the screen before that sends nothing.
//   Navigation.openImport()            Navigation.openImport(fileUrl)
ScreenPage {
    id: root

    objectName: "ImportPage"

    // The file to read, or empty to choose one first.
    property url file

    readonly property int status: BackgroundJob.status
    readonly property bool _ours: BackgroundJob.kind === BackgroundJob.Import
    readonly property bool _reading: status === BackgroundJob.Reading && _ours
    readonly property bool _previewing: status === BackgroundJob.Preview
    readonly property bool _failed: status === BackgroundJob.Failed && _ours
    readonly property bool _otherJob: BackgroundJob.busy && !_reading
    property bool _started: false

    title: "Import bookmarks"

    function chooseFile() {
        chooser.active = true
        chooser.item.chooseToOpen("Import bookmarks", [ // qmllint disable type
            "Bookmark files (*.html *.htm *.json *.txt)",
            "All files (*)"
        ], JobFiles.importFolder())
    }

    function _read(fileUrl) {
        BackgroundJob.importFile(fileUrl)
    }

    function _start() {
        root._started = true
        BackgroundJob.startImport()
        Navigation.close(root)
    }

    Component.onCompleted: {
        if (BackgroundJob.busy)
            return
        if (root.file.toString() !== "") // qmllint disable type
            _read(root.file)
        else
            // Once the screen has taken the focus as it opens, so that the chooser keeps it.
            Qt.callLater(root.chooseFile)
    }

    // Leaving sends nothing: an unread or unstarted file is let go; a failure was seen here.
    Component.onDestruction: {
        if (root._started)
            return
        if (root._reading || root._previewing)
            BackgroundJob.cancel()
        else if (root._failed)
            BackgroundJob.dismiss()
    }

    Loader {
        id: chooser
        active: false
        source: "qrc:/Lorvan/FileChooser.qml"
    }
    Connections {
        target: chooser.item
        function onChosen(file, filterIndex) { root._read(file) }
    }

    // Before a file is read, while it is read, and when it could not be.
    Column {
        objectName: "importStart"
        visible: !root._previewing
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 16

        ProgressSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root._reading
        }
        StyledText {
            objectName: "importMessage"
            width: parent.width
            role: "bodyLarge"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            color: root._failed ? Theme.error : Theme.onSurfaceVariant
            text: root._otherJob ? (BackgroundJob.title || "A job") + " is under way. Wait for it to end, or cancel it, before importing."
                : root._reading ? "Reading " + BackgroundJob.fileName + "…"
                : root._failed ? BackgroundJob.error
                : "Choose a bookmark file: an export from a browser or a bookmark service (HTML), a Lorvan JSON file, or a text file with one URL per line."
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FilledButton {
            objectName: "chooseFile"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root._reading && !root._otherJob
            text: root._failed ? "Choose another file…" : "Choose file…"
            onClicked: root.chooseFile()
        }
    }

    ImportPreview {
        anchors.fill: parent
        visible: root._previewing
        preview: BackgroundJob.preview
        fileName: BackgroundJob.fileName
        onOptionsChanged: (folderNamesAsTags, dropFragments) => BackgroundJob.setImportOptions(folderNamesAsTags, dropFragments)
        onCancelled: Navigation.close(root)
        onStarted: root._start()
    }
}
