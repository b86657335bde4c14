// Items that a view makes from this file use the file's ids, which the engine allows; the
// linter of Qt 6.4 reports each such use unless the file is marked "pragma ComponentBehavior:
// Bound", which its engine then refuses for those items, so that one check is skipped here.
// qmllint disable unqualified
import QtQuick
import QtQuick.Templates as T
import Lorvan

// The report of the latest job (BackgroundJob.report): the summary, the counts (they add up
// to the total; a check of links counts its links as broken, moved, ...), every item not done
// with its name, URL and reason, and every item done with a note (a link found broken by a
// check) under its own heading, first where they are the job's findings; "Copy" puts the
// report on the clipboard, "Save…" writes it to a text file. Closing the screen puts the
// job away.
//   Navigation.openJobReport()
ScreenPage {
    id: root

    objectName: "JobReportPage"

    readonly property jobReport _report: BackgroundJob.report
    readonly property bool _hasReport: BackgroundJob.status === BackgroundJob.Finished

    title: (BackgroundJob.title || "Job") + " report"

    Component.onDestruction: {
        if (BackgroundJob.status === BackgroundJob.Finished)
            BackgroundJob.dismiss()
    }

    function _save() {
        chooser.active = true
        chooser.item.chooseToSave("Save the report", ["Text files (*.txt)", "All files (*)"], 0, // qmllint disable type
                                  JobFiles.suggestedFile("lorvan-report.txt"))
    }

    Loader {
        id: chooser
        active: false
        source: "qrc:/Lorvan/FileChooser.qml"
    }
    Connections {
        target: chooser.item
        function onChosen(file, filterIndex) {
            const error = JobFiles.saveReport(file, root._report.text(root.title))
            if (error !== "")
                SnackBar.show(error, { error: true })
            else
                SnackBar.show("The report was saved as " + ChosenFile.shownPath(file) + ".")
        }
    }

    ListView {
        id: list
        objectName: "reportItems"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        model: root._hasReport ? root._report.rows : []
        T.ScrollBar.vertical: VerticalScrollBar {}

        header: Column {
            width: list.width
            // A header that grows after the list was laid out would push its own top out of view.
            onHeightChanged: if (!list.movingVertically) Qt.callLater(list.positionViewAtBeginning)
            padding: 16
            spacing: 12

            StyledText {
                objectName: "reportSummary"
                width: parent.width - 32
                role: "titleMedium"
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: root._hasReport ? root._report.summary : "There is no report to show."
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Grid {
                objectName: "reportCounts"
                visible: root._hasReport
                columns: 2
                columnSpacing: 24
                rowSpacing: 4
                Repeater {
                    id: counts
                    // The job's own counts (a check's "Broken", "Moved", ...) or one per outcome.
                    model: root._hasReport
                           ? root._report.counts.reduce((cells, row) => cells.concat([row.label, Counts.grouped(row.count)]), [])
                           : []
                    // A screen reader reads each row as one ("Created: 12"), from its first cell.
                    delegate: StyledText {
                        required property var modelData
                        required property int index
                        readonly property bool _label: index % 2 === 0
                        // The total, last, stands out.
                        role: index >= counts.count - 2 ? "titleSmall" : "bodyMedium"
                        horizontalAlignment: _label ? Text.AlignLeft : Text.AlignRight
                        text: modelData
                        Accessible.role: Accessible.StaticText
                        Accessible.name: _label ? text + ": " + counts.model[index + 1] : text
                        Accessible.ignored: !_label
                    }
                }
            }

            Row {
                spacing: 8
                visible: root._hasReport
                OutlinedButton {
                    objectName: "copyReport"
                    text: "Copy"
                    iconName: "content_copy"
                    onClicked: {
                        JobFiles.copyReport(root._report.text(root.title))
                        SnackBar.show("The report was copied.")
                    }
                }
                OutlinedButton {
                    objectName: "saveReport"
                    text: "Save…"
                    iconName: "save"
                    onClicked: root._save()
                }
            }
        }

        // The items not done and those done with a note, each group under its heading: the
        // notes last, or first where they are what the job is for (a check's findings).
        delegate: Column {
            id: row
            required property reportItem modelData
            required property int index
            width: list.width

            StyledText {
                x: 16
                width: parent.width - 32
                visible: text !== ""
                topPadding: row.index === 0 ? 8 : 16
                bottomPadding: 4
                role: "titleSmall"
                text: row.modelData.heading
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ReportItemRow {
                width: parent.width
                outcome: row.modelData.outcome
                fault: row.modelData.fault
                name: row.modelData.name
                url: row.modelData.url
                reason: row.modelData.reason
            }
        }
    }
}
