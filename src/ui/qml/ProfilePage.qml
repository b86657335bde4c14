import QtQuick
import Lorvan

// The profile screen: an app bar with the back control, and one scrolling list whose only
// item is the account deletion button.
ScreenPage {
    id: root

    objectName: "ProfilePage"
    title: "Profile"

    ListView {
        anchors.fill: parent
        topMargin: 16
        focus: true
        model: 1
        delegate: Item {
            width: ListView.view.width
            height: 56
            DeleteAllUserDataButton {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                focus: true
            }
        }
    }
}
