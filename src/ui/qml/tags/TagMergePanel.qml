import QtQuick
import QtQuick.Layouts
import Lorvan

// Shown by the tag edit form when the new name is already another tag's: the choice between
// renaming anyway (two tags of one name) and merging this tag into the other, then the
// merge's progress with Cancel, then its report. Nothing is sent before a choice.
ColumnLayout {
    id: root

    // {id, name} maps: the tag being edited, and the other tag that has the name.
    property var tag: ({})
    property var other: ({})
    // Set by offer(); the merge's own states come from TagMerge while it is this panel's.
    property bool _offered: false
    property bool _merging: false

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
    }
    Flow {
        visible: !root._merging
        Layout.fillWidth: true
        spacing: 8
        FilledButton {
            objectName: "mergeButton"
            text: "Merge"
            onClicked: {
                root._merging = true
                TagMerge.start(root.tag, root.other)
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
        visible: root._merging && TagMerge.status === TagMerge.Running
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
            text: TagMerge.step + (TagMerge.total > 0 ? ": " + TagMerge.done + " of " + TagMerge.total : "")
                  + (TagMerge.cancelling ? " (cancelling)" : "")
            color: Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        OutlinedButton {
            objectName: "cancelMergeButton"
            text: "Cancel"
            enabled: !TagMerge.cancelling
            onClicked: TagMerge.cancel()
        }
    }

    ColumnLayout {
        objectName: "mergeReport"
        visible: root._merging && (TagMerge.status === TagMerge.Finished || TagMerge.status === TagMerge.Failed)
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
        }
        Text {
            objectName: "mergeSummary"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: TagMerge.status === TagMerge.Failed ? TagMerge.error : TagMerge.summary
            color: TagMerge.status === TagMerge.Failed ? Theme.error : Theme.onSurface
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        // Every entry or tag that was not done, with why: one per line, after the summary.
        Text {
            objectName: "mergeDetails"
            visible: text !== ""
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: {
                const lines = TagMerge.reportText.split("\n").slice(1).filter(line => line !== "")
                return lines.map(line => line.split("\t").filter(part => part !== "").join(" \u2013 ")).join("\n")
            }
            color: Theme.onSurfaceVariant
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        FilledButton {
            objectName: "closeMergeButton"
            text: "Close"
            onClicked: {
                TagMerge.dismiss()
                root.closeRequested()
            }
        }
    }
}
