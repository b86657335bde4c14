import QtQuick
import Lorvan

// The window's progress surface for the job under way, docked under the screens so that the
// user keeps browsing: while a job runs, its step, "1,234 of 5,000", a progress bar and
// "Cancel"; when it has ended, its outcome with "View report" (or the export's file) and a
// close button. Hidden while there is nothing to tell, and while the import screen itself
// shows the reading and the preview.
Rectangle {
    id: root

    objectName: "jobBar"

    readonly property int status: BackgroundJob.status
    readonly property bool shown: status === BackgroundJob.Running || status === BackgroundJob.Finished
                                  || status === BackgroundJob.Exported
                                  || (status === BackgroundJob.Failed && BackgroundJob.kind !== BackgroundJob.Import)
    readonly property bool _narrow: width < 480

    // Closed while it had the focus: the screens take it back.
    signal focusReturned()

    visible: shown
    implicitHeight: content.implicitHeight + 16
    color: Theme.surfaceContainer
    Accessible.role: Accessible.StatusBar
    Accessible.name: message.text

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }

    Row {
        id: content
        x: 16
        y: 8
        width: parent.width - 24
        spacing: 8

        Column {
            id: texts
            width: content.width - actions.width - content.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            StyledText {
                id: message
                objectName: "jobBarMessage"
                width: parent.width
                role: "bodyMedium"
                color: root.status === BackgroundJob.Failed ? Theme.error : Theme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 3
                text: {
                    switch (root.status) {
                    case BackgroundJob.Running:
                        return (BackgroundJob.cancelling ? "Cancelling: " : "")
                               + BackgroundJob.step + ", " + BackgroundJob.progressText
                    case BackgroundJob.Finished:
                        return BackgroundJob.title + ": " + BackgroundJob.report.summary
                    case BackgroundJob.Exported:
                        return "Exported " + Counts.grouped(BackgroundJob.exportedCount)
                               + (BackgroundJob.exportedCount === 1 ? " entry to " : " entries to ")
                               + BackgroundJob.fileName + "."
                    case BackgroundJob.Failed:
                        return BackgroundJob.title + " failed: " + BackgroundJob.error
                    }
                    return ""
                }
            }
            LinearProgress {
                objectName: "jobProgress"
                width: parent.width
                visible: root.status === BackgroundJob.Running
                value: BackgroundJob.total > 0 ? BackgroundJob.done / BackgroundJob.total : 0
            }
        }

        Row {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            TextButton {
                objectName: "cancelJob"
                visible: root.status === BackgroundJob.Running
                enabled: !BackgroundJob.cancelling
                text: "Cancel"
                onClicked: BackgroundJob.cancel()
            }
            TextButton {
                objectName: "viewReport"
                visible: root.status === BackgroundJob.Finished
                text: root._narrow ? "Report" : "View report"
                onClicked: Navigation.openJobReport()
            }
            IconButton {
                objectName: "closeJobBar"
                visible: root.status !== BackgroundJob.Running
                iconName: "close"
                toolTip: "Close"
                // The bar goes with the job: the focus goes back to the screen.
                onClicked: {
                    BackgroundJob.dismiss()
                    root.focusReturned()
                }
            }
        }
    }
}
