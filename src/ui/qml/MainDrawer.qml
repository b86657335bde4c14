import QtQuick
import Lorvan

// The side drawer of both home layouts: a "Menu" header, "Profile" (opens the profile
// screen on top; the drawer stays open underneath), "Logout" (the sign-out action), and
// "Import…" and "Export…" (their screens on top; "Import…" closes the drawer first). Under a
// divider, the link checks: "Link health" (the entry list's view of them), "Check links…" and
// "Forget results", each closing the drawer first. "Profile" and "Logout" are text only; the
// items added below them lead with their icons, as MD3's drawer items do, so that the
// "Links" heading starts where an icon would and reads as a heading, not one more item.
SideDrawer {
    id: root

    objectName: "MainDrawer"

    // "Link health" wants the entry list page in view.
    signal entriesWanted()

    // The list reaches a little past the items, so that it does not cut off their focus rings.
    Flickable {
        id: list
        anchors.fill: parent
        anchors.margins: -ring
        contentHeight: items.implicitHeight + 2 * ring
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        readonly property int ring: 4

        Column {
            id: items
            x: list.ring
            y: list.ring
            width: list.width - 2 * list.ring

            Item {
                width: parent.width
                height: 64
                StyledText {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    role: "titleLarge"
                    text: "Menu"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            Rectangle {
                x: 16
                width: parent.width - 32
                height: 1
                color: Theme.outlineVariant
            }

            Item { width: 1; height: 8 }

            DrawerItem {
                width: parent.width
                focus: true
                text: "Profile"
                onClicked: Navigation.openProfile()
            }

            DrawerItem {
                width: parent.width
                text: "Logout"
                onClicked: SessionActions.signOut()
            }

            DrawerItem {
                width: parent.width
                text: "Import…"
                iconName: "file_upload"
                // The import goes on after its screen closes: the drawer must not cover the
                // page meanwhile.
                onClicked: {
                    root.close()
                    Navigation.openImport()
                }
            }

            DrawerItem {
                width: parent.width
                text: "Export…"
                iconName: "file_download"
                onClicked: Navigation.openExport()
            }

            Item { width: 1; height: 8 }

            Rectangle {
                x: 16
                width: parent.width - 32
                height: 1
                color: Theme.outlineVariant
            }

            Item {
                width: parent.width
                height: 56
                StyledText {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    role: "titleSmall"
                    color: Theme.onSurfaceVariant
                    text: "Links"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            DrawerItem {
                objectName: "drawerLinkHealth"
                width: parent.width
                text: "Link health"
                iconName: "link_off"
                // A view that is on or off, as the action row's "Link health" is.
                Accessible.checkable: true
                Accessible.checked: EntryCollection.shown.linkHealthOnly
                onClicked: {
                    root.close()
                    root.entriesWanted()
                    EntryCollection.shown.linkHealthOnly = true
                }
            }

            DrawerItem {
                objectName: "drawerCheckLinks"
                width: parent.width
                text: "Check links…"
                iconName: "fact_check"
                onClicked: {
                    root.close()
                    askCheck.ask()
                }
            }

            DrawerItem {
                objectName: "drawerForgetResults"
                width: parent.width
                text: "Forget results"
                iconName: "delete_sweep"
                // A check or a mend under way would write results again meanwhile.
                onClicked: {
                    root.close()
                    if (BackgroundJob.busy)
                        SnackBar.show("The results were not forgotten: " + BackgroundJob.busyReason + ".")
                    else
                        askForget.open()
                }
            }
        }
    }

    CheckLinksDialog {
        id: askCheck
    }

    AlertDialog {
        id: askForget
        objectName: "confirmForgetResults"
        title: "Forget the results of link checks?"
        text: "What this computer keeps of the checks of your links is deleted. Your entries stay as they are."
        confirmText: "Forget"
        dismissIsDefault: true
        onConfirmed: EntryCollection.forgetLinkResults()
    }

    Connections {
        target: EntryCollection
        function onLinkResultsForgotten(error) {
            SnackBar.show(error !== "" ? error : "The results of link checks were forgotten.")
        }
    }
}
