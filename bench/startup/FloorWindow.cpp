// The floor of start-up for this toolkit: a bare Qt Quick window with one text, made the way
// the program makes its window (an engine loading QML), and nothing else.

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    width: 1024
    height: 720
    visible: true
    title: "Floor"
    Text { anchors.centerIn: parent; text: "Lorvan" }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
