import QtQuick
import Lorvan

// Hosts one page of the home screen by its type name ("EntryListPage"). While this build of
// the module has no such page, a placeholder shows the page's title. Changing `screen`
// makes the new page afresh.
FocusScope {
    id: root

    property string screen
    property string title
    readonly property alias page: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        source: ModuleScreens.contains(root.screen) ? ModuleScreens.url(root.screen) : ModuleScreens.url("PagePlaceholder")
        onLoaded: {
            if (item.placeholderTitle !== undefined)
                item.placeholderTitle = Qt.binding(() => root.title)
        }
    }
}
