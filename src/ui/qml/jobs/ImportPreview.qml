// Items that a view makes from this file use the file's ids, which the engine allows; the
// linter of Qt 6.4 reports each such use unless the file is marked "pragma ComponentBehavior:
// Bound", which its engine then refuses for those items, so that one check is skipped here.
// qmllint disable unqualified
import QtQuick
import QtQuick.Templates as T
import Lorvan

// What importing a file would do (BackgroundJob.preview): how the file was read when there is
// something to say (which column of a table became what), the counts (new, already in the
// collection, repeated within the file or profile, refused), the tags to be created, the two
// options (both off at first), and every refused link with its reason and whole address;
// "Cancel" and "Import" at the bottom.
Item {
    id: root

    property importPreview preview
    property string fileName

    signal optionsChanged(bool folderNamesAsTags, bool dropFragments)
    signal cancelled()
    signal started()

    readonly property int _links: preview.links
    readonly property int _new: preview.newLinks
    readonly property var _tags: preview.tagsToCreate

    function _plural(count, one, many) {
        return Counts.grouped(count) + " " + (count === 1 ? one : many)
    }

    ListView {
        id: list
        objectName: "refusedLinks"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        currentIndex: -1
        model: root.preview.refusedLinks

        header: Column {
            width: list.width
            // A header that grows after the list was laid out would push its own top out of view.
            onHeightChanged: if (!list.movingVertically) Qt.callLater(list.positionViewAtBeginning)
            padding: 16
            spacing: 8

            StyledText {
                objectName: "previewFile"
                width: parent.width - 32
                role: "titleMedium"
                text: root.fileName
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            StyledText {
                objectName: "previewDetails"
                width: parent.width - 32
                visible: text !== ""
                role: "bodyMedium"
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                text: root.preview.details
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            StyledText {
                objectName: "previewLinks"
                width: parent.width - 32
                role: "headlineSmall"
                text: root._plural(root._links, "link", "links")
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // Plain counts, not chips: nothing here reacts to a tap, so nothing looks as if it would.
            // A repeat inside the source is told apart from a link the collection holds, and shown
            // only when there is one.
            Flow {
                width: parent.width - 32
                Repeater {
                    id: counts
                    model: [
                        { name: "previewNew", shown: true, text: root._plural(root._new, "new", "new") },
                        { name: "previewDuplicates", shown: true, text: root._plural(root.preview.duplicates, "already in your collection", "already in your collection") },
                        { name: "previewRepeated", shown: root.preview.repeated > 0, text: root._plural(root.preview.repeated, "repeated in " + root.preview.sourceName, "repeated in " + root.preview.sourceName) },
                        { name: "previewRefused", shown: true, text: root._plural(root.preview.refused, "refused", "refused") }
                    ].filter(count => count.shown)
                    // Set apart by a dot, as the parts of one line of figures. Each dot goes
                    // with the count before it, so that a line that wraps never starts with one.
                    delegate: Row {
                        id: count
                        required property var modelData
                        required property int index
                        rightPadding: 8
                        spacing: 8
                        StyledText {
                            objectName: count.modelData.name
                            role: "bodyLarge"
                            color: Theme.onSurfaceVariant
                            text: count.modelData.text
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        StyledText {
                            visible: count.index < counts.count - 1
                            role: "bodyLarge"
                            color: Theme.onSurfaceVariant
                            text: "\u00b7"
                            Accessible.ignored: true
                        }
                    }
                }
            }
            StyledText {
                objectName: "previewTags"
                width: parent.width - 32
                role: "bodyMedium"
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                // A long list ends in "…" on its last line rather than being cut mid-name.
                elide: Text.ElideRight
                maximumLineCount: 6
                // A name never breaks at its hyphens or spaces: they are shown as non-breaking
                // ones, and read out as they are.
                text: _line(root._tags.map(name => name.replace(/-/g, "\u2011").replace(/ /g, "\u00a0")))
                Accessible.role: Accessible.StaticText
                Accessible.name: _line(root._tags)

                function _line(names) {
                    return names.length === 0 ? "No tags to be created."
                         : root._plural(names.length, "tag", "tags") + " to be created: "
                           // Quoted, so that a name with a comma reads as one name.
                           + names.map(name => "\u201c" + name + "\u201d").join(", ")
                }
            }
            CheckBox {
                objectName: "folderNamesAsTags"
                width: parent.width - 32
                text: "Turn folder names into tags"
                checked: root.preview.folderNamesAsTags
                onClicked: root.optionsChanged(checked, root.preview.dropFragments)
            }
            CheckBox {
                objectName: "dropFragments"
                width: parent.width - 32
                text: "Import links with a #fragment without it"
                checked: root.preview.dropFragments
                onClicked: root.optionsChanged(root.preview.folderNamesAsTags, checked)
            }
            StyledText {
                width: parent.width - 32
                visible: root.preview.refused > 0
                topPadding: 8
                role: "titleSmall"
                text: "Refused, and why"
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        delegate: ReportItemRow {
            required property reportItem modelData
            width: list.width
            name: modelData.name
            url: modelData.url
            reason: modelData.reason
            wholeUrl: true
        }

        T.ScrollBar.vertical: VerticalScrollBar {}
    }

    Rectangle {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 72
        color: Theme.surface

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TextButton {
                objectName: "cancelImport"
                text: "Cancel"
                onClicked: root.cancelled()
            }
            FilledButton {
                objectName: "startImport"
                enabled: root._new > 0
                text: "Import " + root._plural(root._new, "link", "links")
                onClicked: root.started()
            }
        }
    }
}
