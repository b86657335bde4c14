import QtQuick
import QtQuick.Layouts
import Lorvan

// Shown by the tag edit form when the new name is already another tag's: the choice between
// renaming anyway (two tags of one name) and merging this tag into the other, then the
// merge's progress with Cancel, then its report. Nothing is sent before a choice. The merge is
// the window's one job (BackgroundJob), so the job bar follows it too, as it does every job.
ColumnLayout {
    id: root

    // The tag being edited, and the other tag that has the name.
    property tag tag
    property tag other
    // Set by offer(); the merge's own states come from BackgroundJob while it is this panel's.
    property bool _offered: false
    property bool _merging: false
    readonly property bool _mine: _merging && BackgroundJob.kind === BackgroundJob.MergeTags
    readonly property bool _otherJob: BackgroundJob.busy && !_mine

    signal renameChosen()
    signal closeRequested()

    function offer(otherTag) {
        root.other = otherTag
        root._offered = true
    }

    visible: _offered
    spacing: 12

    Text {
        objectName: "mergeQuestion"
        visible: !root._merging
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        text: "A tag named \u201c" + (root.other.name || "") + "\u201d exists already. Rename anyway, so that two tags "
              + "have this name, or merge: its entries get \u201c" + (root.other.name || "") + "\u201d in place of \u201c"
              + (root.tag.name || "") + "\u201d, which is then deleted."
        color: Theme.onSurface
        font.family: Theme.fontFamily
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Text {
        objectName: "mergeWaits"
        visible: !root._merging && root._otherJob
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        text: (BackgroundJob.title || "A job") + " is under way. Wait for it to end, or cancel it, before merging."
        color: Theme.onSurfaceVariant
        font.family: Theme.fontFamily
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Flow {
        visible: !root._merging
        Layout.fillWidth: true
        spacing: 8
        FilledButton {
            objectName: "mergeButton"
            text: "Merge"
            enabled: !root._otherJob
            onClicked: {
                root._merging = true
                BackgroundJob.mergeTags(root.tag, root.other)
            }
        }
        OutlinedButton {
            objectName: "renameAnywayButton"
            text: "Rename anyway"
            onClicked: root.renameChosen()
        }
        TextButton {
            objectName: "keepEditingButton"
            text: "Cancel"
            onClicked: root._offered = false
        }
    }

    RowLayout {
        objectName: "mergeProgress"
        visible: root._mine && BackgroundJob.busy
        Layout.fillWidth: true
        spacing: 12
        ProgressSpinner {
            size: 24
            running: parent.visible
        }
        Text {
            objectName: "mergeStep"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: BackgroundJob.step + (BackgroundJob.total > 0 ? ": " + BackgroundJob.progressText : "")
                  + (BackgroundJob.cancelling ? " (cancelling)" : "")
            color: Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        OutlinedButton {
            objectName: "cancelMergeButton"
            text: "Cancel"
            enabled: !BackgroundJob.cancelling
            onClicked: BackgroundJob.cancel()
        }
    }

    ColumnLayout {
        objectName: "mergeReport"
        visible: root._mine && (BackgroundJob.status === BackgroundJob.Finished || BackgroundJob.status === BackgroundJob.Failed)
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: "Merge of \u201c" + (root.tag.name || "") + "\u201d into \u201c" + (root.other.name || "")
                  + "\u201d (the entries that carried \u201c" + (root.tag.name || "") + "\u201d, and the tag itself):"
            color: Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "mergeSummary"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: BackgroundJob.status === BackgroundJob.Failed ? BackgroundJob.error
                                                                : BackgroundJob.report.summary
            color: BackgroundJob.status === BackgroundJob.Failed ? Theme.error : Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.weight: Font.Medium
        }
        // Every entry or tag that was not done, with why: one per line, after the summary.
        Text {
            objectName: "mergeDetails"
            visible: text !== ""
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: BackgroundJob.status !== BackgroundJob.Finished ? ""
                  : Array.from(BackgroundJob.report.items,
                        item => [item.outcome, item.name, item.url, item.reason].filter(part => part !== "").join(" \u2013 "))
                    .join("\n")
            color: Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: 12
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        FilledButton {
            objectName: "closeMergeButton"
            text: "Close"
            onClicked: {
                BackgroundJob.dismiss()
                root.closeRequested()
            }
        }
    }
}
