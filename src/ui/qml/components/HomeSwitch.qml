import QtQuick
import Lorvan

// What both home layouts have in common: the login page while signed out, the signed-in
// layout while signed in, and the refresh of the lists after each sign-in.
//   HomeSwitch { signedInLayout: "qrc:/Lorvan/MobileMainLayout.qml"; layoutProperties: ({ pages: [...] }) }
// The signed-in layout is loaded by URL, so that a start on the login page does not load it
// first; `layoutProperties` are set on it each time it is made.
FocusScope {
    id: root

    property url signedInLayout
    property var layoutProperties: ({})
    // What the home pages show, held outside the layouts (see HomeViewState).
    property HomeViewState viewState: null
    // The signed-in layout while it exists.
    readonly property QtObject mainLayout: mainLoader.item

    Connections {
        target: SignInStatus
        function onDelivered(status) {
            if (status === SignInStatus.LoggedIn)
                SessionActions.refreshAfterSignIn()
        }
    }

    Loader {
        anchors.fill: parent
        active: !SignInStatus.loggedIn
        focus: active
        sourceComponent: LoginPage {}
    }
    Loader {
        id: mainLoader
        anchors.fill: parent
        active: SignInStatus.loggedIn
        focus: active
        Component.onCompleted: setSource(root.signedInLayout, Object.assign({ viewState: root.viewState }, root.layoutProperties))
    }
}
