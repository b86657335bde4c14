import QtQuick
import QtQuick.Templates as T
import Lorvan

// Items that a Loader, a view or a Repeater makes from this file use the file's ids, which the
// engine allows. The linter of Qt 6.4 reports each such use unless the file is marked
// "pragma ComponentBehavior: Bound", and the engine of 6.4 then refuses to make those items
// in the Loader's or the view's context; so the linter skips that one check here.
// qmllint disable unqualified

// The root view: the window with its title and theme, the screen stack with the home layout
// at its bottom, and the window's snack bars. The home layout follows the window's width:
// wider than 640 logical pixels gets HomePageTablet, any other width HomePageMobile. Crossing
// the boundary replaces the one by the other; the containers are not touched.
T.ApplicationWindow {
    id: root

    readonly property bool _isMediumScreen: Breakpoints.isMediumScreen(width)
    readonly property rect _firstGeometry: WindowPlacement.firstGeometry(1024, 720)

    title: "Lorvan"
    x: _firstGeometry.x
    y: _firstGeometry.y
    width: _firstGeometry.width
    height: _firstGeometry.height
    minimumWidth: 320
    minimumHeight: 480
    visible: true
    color: Theme.surface
    font.family: Theme.fontFamily

    ScreenStack {
        id: screens
        anchors.fill: parent
        anchors.bottomMargin: jobs.item ? jobs.item.reservedHeight : 0 // qmllint disable type
        focus: true
        initialItem: home
    }

    Component {
        id: home
        FocusScope {
            id: homeScope
            objectName: "home"

            // The page in view takes the focus, or signed out the first control of the
            // login page.
            FocusHome.onWanted: function(reason) { homeScope.focusDefault(reason) }
            function focusDefault(reason) {
                const layout = homeLayout.item ? homeLayout.item.mainLayout : null // qmllint disable type
                if (layout)
                    return layout.focusPage(reason) // qmllint disable type
                const first = homeLayout.nextItemInFocusChain(true)
                if (!first)
                    return false
                first.forceActiveFocus(reason)
                return true
            }

            Loader {
                id: homeLayout
                anchors.fill: parent
                focus: true
                sourceComponent: root._isMediumScreen ? tabletLayout : mobileLayout
            }
        }
    }

    // Whatever goes away under the focus, it goes on to something shown: on a screen above the
    // home screen its first control, on the home screen the page in view.
    FocusKeeper {
        window: root
        onLost: function(reason) {
            const top = screens.currentItem
            if (screens.depth > 1 || !top)
                screens.focusCurrentScreen(reason)
            else
                top.focusDefault(reason) // qmllint disable type
        }
    }

    Component {
        id: tabletLayout
        HomePageTablet {
            viewState: homeView
        }
    }

    Component {
        id: mobileLayout
        HomePageMobile {
            viewState: homeView
        }
    }

    // What the home pages show (search, tag filter, views, picks) outlives a swap of layouts;
    // the main layout is made anew at every sign-in, and so is its view.
    HomeViewState {
        id: homeView
    }
    Connections {
        target: SignInStatus
        function onDelivered(status) {
            if (status !== SignInStatus.LoggedIn)
                homeView.reset()
        }
    }

    // Import, export and the other jobs (JobHost): from the first sign-in on, never before,
    // so that the login page starts without them.
    Loader {
        id: jobs
        anchors.fill: parent
        active: false
        source: "qrc:/Lorvan/JobHost.qml"
    }
    Binding {
        target: jobs
        property: "active"
        value: true
        when: SignInStatus.loggedIn
        restoreMode: Binding.RestoreNone
    }
    Connections {
        target: jobs.item
        ignoreUnknownSignals: true
        function onFocusReturned() { screens.focusCurrentScreen(Qt.OtherFocusReason) }
    }
    onClosing: function(close) {
        if (jobs.item)
            jobs.item.holdClose(close)
    }

    SnackBarHost {
        anchors.fill: parent
        bottomInset: jobs.item ? jobs.item.reservedHeight : 0 // qmllint disable type
    }
}
