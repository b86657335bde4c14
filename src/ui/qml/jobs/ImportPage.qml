import QtQuick
import Lorvan

// Import of a bookmark file, or of a browser profile's bookmarks: the screen offers "Choose a
// file…" and the browser profiles found on this machine (BrowserProfiles); when there are none,
// the file chooser opens at once (unless the file came with the screen, as from a drop onto
// the window). The file or profile is then read off the user-interface thread and the
// preview says what would happen before anything is sent: the links, how many are new,
// already in the collection, repeated within the source or refused (each with its reason), and
// the tags to be created, with the two options. "Import" starts the job and closes the screen;
// the progress and the report follow in the window's job bar. Leaving the screen before that
// sends nothing.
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
    // Until the profiles are found, the chooser waits: it opens by itself only when there are none.
    property bool _awaitingProfiles: false
    readonly property bool _offerProfiles: BrowserProfiles.count > 0 && !root._reading && !root._otherJob

    title: "Import bookmarks"

    function chooseFile() {
        chooser.active = true
        chooser.item.chooseToOpen("Import bookmarks", [ // qmllint disable type
            // A Chromium browser's own file is called Bookmarks, without an extension.
            "Bookmark files (*.html *.htm *.json *.jsonlz4 *.csv *.txt Bookmarks)",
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
        const given = root.file.toString() !== "" // qmllint disable type
        // Set first: the looking may end within refresh() itself.
        root._awaitingProfiles = !given
        BrowserProfiles.refresh()
        if (given)
            _read(root.file)
    }

    Connections {
        target: BrowserProfiles
        function onSearchingChanged() {
            if (!root._awaitingProfiles || BrowserProfiles.searching)
                return
            root._awaitingProfiles = false
            if (BrowserProfiles.count === 0 && !BackgroundJob.busy)
                // Once the screen has taken the focus as it opens, so that the chooser keeps it.
                Qt.callLater(root.chooseFile) // qmllint disable type
        }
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

    // Before a file is read, while it is read, and when it could not be; the browser profiles
    // beneath. Centred while it fits, scrolled when many profiles make it taller than the screen.
    Flickable {
        id: start
        anchors.fill: parent
        visible: !root._previewing
        contentHeight: Math.max(height, startColumn.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: startColumn
            objectName: "importStart"
            x: (start.width - width) / 2
            y: (start.contentHeight - implicitHeight) / 2
            width: Math.min(start.width - 48, 480)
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
                    : "Choose a bookmark file: an export from a browser or a bookmark service (HTML, CSV or JSON), a Lorvan JSON file, or a text file with one URL per line."
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            FilledButton {
                objectName: "chooseFile"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !root._reading && !root._otherJob
                text: root._failed ? "Choose another file…" : "Choose a file…"
                onClicked: root.chooseFile()
            }
            StyledText {
                objectName: "browserProfilesHeading"
                width: parent.width
                visible: root._offerProfiles
                topPadding: 16
                role: "titleSmall"
                text: "Or import straight from a browser on this computer"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Column {
                objectName: "browserProfiles"
                width: parent.width
                visible: root._offerProfiles
                Repeater {
                    model: BrowserProfiles
                    delegate: BrowserProfileRow {
                        required property browserProfile profile
                        required browser
                        required profileName
                        required bookmarks
                        required problem
                        required property int index
                        objectName: "browserProfile" + index
                        width: parent.width
                        onClicked: BackgroundJob.importProfile(profile)
                    }
                }
            }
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
