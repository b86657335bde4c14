#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace lorvan {

// The screens open above the home screen, bottom first: which page file, with which initial
// properties, and the screen made for it. Navigation changes the list; the ScreenStack that
// shows it (the item with `Navigation.hostsScreens: true`) pushes a screen for each row added
// and tells the list which one it made (setScreen), and lets the screens of rows removed go.
// So C++ never looks the stack up nor calls into it, and the list is the one account of what
// is open.
//
// One per QML engine, as the program's window is: every window (the program's, a test's) is
// made by an engine of its own. Screens use Navigation; only the ScreenStack reads the list.
class ScreenStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { SourceRole = Qt::UserRole + 1, PropertiesRole, ScreenRole };

    explicit ScreenStackModel(QObject *parent = nullptr);

    // The list of the engine that made `object` (an item, a window), or null for an object
    // that no engine made.
    static ScreenStackModel *of(QObject *object);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(m_rows.size()); }

    // The item that shows the list, or null.
    QQuickItem *view() const;
    void setView(QQuickItem *view);

    // Adds a screen on top and answers the screen the view made for it; null when no view
    // shows the list or the page could not be made (the row is then gone again).
    QObject *open(const QUrl &source, const QVariantMap &properties);
    // Closes the `count` top screens, never the home screen. Their snack bars go first: an
    // action left behind would act on a screen that is no longer there.
    void close(int count);
    // Closes `screen` if it is the top screen, never another in its place. Answers whether
    // it was closed.
    bool closeTop(QObject *screen);
    // The top screen if it was made from `source`, or null.
    QObject *topScreenFrom(const QUrl &source) const;
    // The screen that `object` is part of, the home screen included, or null.
    QObject *screenContaining(QObject *object) const;

    // For the view: what to make for a row, and what it made.
    Q_INVOKABLE QUrl sourceAt(int row) const;
    Q_INVOKABLE QVariantMap propertiesAt(int row) const;
    Q_INVOKABLE void setScreen(int row, QObject *screen);

signals:
    void countChanged();

private:
    struct Row {
        QUrl source;
        QVariantMap properties;
        QPointer<QObject> screen;
    };

    void removeFrom(int first);

    QList<Row> m_rows;
    QPointer<QQuickItem> m_view;
};

} // namespace lorvan
