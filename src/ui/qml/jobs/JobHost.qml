import QtQuick
import Lorvan

// Everything of import, export and the other jobs that belongs to the window rather than to a
// screen: the progress bar under the screens, the shortcuts (Ctrl+I import, Ctrl+E export),
// dropping a file onto the window to import it, and asking before a running job is stopped by
// closing the window or signing out; once such a job has stopped, its report is shown.
// Loaded by LorvanApp at the first sign-in and kept from then on, filling the window.
Item {
    id: root

    objectName: "jobHost"

    // The height the screens leave free for the bar at the bottom.
    readonly property real reservedHeight: bar.shown ? bar.height : 0
    property bool _reportWhenStopped: false

    // The job bar was closed while it had the focus: the window gives it to its top screen.
    signal focusReturned()

    // Called with the window's close event: keeps the window open while a job runs, and asks.
    function holdClose(close) {
        if (!BackgroundJob.busy)
            return
        close.accepted = false
        askBeforeClosing.open()
    }

    JobBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: implicitHeight
        onFocusReturned: root.focusReturned()
    }

    Shortcut {
        sequence: "Ctrl+I"
        enabled: SignInStatus.loggedIn
        onActivated: Navigation.openImport()
    }
    Shortcut {
        sequence: "Ctrl+E"
        enabled: SignInStatus.loggedIn
        onActivated: Navigation.openExport()
    }

    DropArea {
        objectName: "importDropArea"
        anchors.fill: parent
        enabled: SignInStatus.loggedIn
        onEntered: function(drag) { drag.accepted = drag.hasUrls }
        onDropped: function(drop) {
            if (drop.hasUrls && drop.urls.length > 0) {
                drop.accept(Qt.CopyAction)
                Navigation.openImport(drop.urls[0])
            }
        }
    }

    function _stopped() {
        root._reportWhenStopped = true
        BackgroundJob.cancel()
    }

    Connections {
        target: BackgroundJob
        function onDelivered(status) {
            if (status === BackgroundJob.Finished && root._reportWhenStopped) {
                root._reportWhenStopped = false
                Navigation.openJobReport()
            }
        }
    }

    // A job that could not start because another one runs says so: nothing the user asked
    // for is dropped without a word.
    Connections {
        target: BackgroundJob
        function onRefused(message) { SnackBar.show(message) }
    }

    Connections {
        target: SessionActions
        function onSignOutHeld() { askBeforeSigningOut.open() }
    }

    readonly property string _whatRuns: (BackgroundJob.title || "A job") + " is under way ("
                                        + BackgroundJob.progressText + ")."

    AlertDialog {
        id: askBeforeClosing
        objectName: "askBeforeClosing"
        title: "Stop the " + (BackgroundJob.title || "job").toLowerCase() + "?"
        text: root._whatRuns + " Stop it before closing the window? The requests under way finish, no more"
              + " are sent, and the report lists everything that was not done."
        dismissText: "Keep running"
        confirmText: "Stop"
        // As when signing out: a hasty Enter keeps the job running and the window open.
        dismissIsDefault: true
        onConfirmed: root._stopped()
    }

    AlertDialog {
        id: askBeforeSigningOut
        objectName: "askBeforeSigningOut"
        title: "Stop the " + (BackgroundJob.title || "job").toLowerCase() + " and sign out?"
        text: root._whatRuns + " Signing out stops it: the requests under way finish, no more are sent,"
              + " and the report lists everything that was not done."
        dismissText: "Keep running"
        confirmText: "Sign out"
        // Staying signed in with the job running is what a hasty Enter must get.
        dismissIsDefault: true
        onConfirmed: {
            root._reportWhenStopped = true
            SessionActions.stopJobAndSignOut()
        }
    }
}
