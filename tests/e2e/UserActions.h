#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <functional>

namespace lorvan::test {

class AppHarness;

// What a user does with the whole program, in the words of its screens: open a destination,
// fill a form, pick tags, read the cards. Every step clicks and types through the window of an
// AppHarness; nothing reaches into the containers.
class UserActions {
public:
    explicit UserActions(AppHarness &app)
        : m_app(app)
    {
    }

    // The screen on top of the window's stack: a pushed form or detail page, else the home screen.
    QQuickItem *topScreen() const;
    // Waits until the screen with this objectName is on top and the stack has stopped moving,
    // as a user waits for a page to slide in before typing.
    void waitForScreen(const QString &objectName);
    // The first shown item below `root` that matches, in the order the window draws them.
    static QQuickItem *findShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);
    static QQuickItem *findShown(QQuickItem *root, const QString &objectName);
    static QList<QQuickItem *> allShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches);

    void openDestination(const QString &label); // "Entries" or "Tags" on the navigation rail
    void clearAndType(QQuickItem *field, const QString &text);
    // Opens the tag selector, toggles each named tag in turn, and closes the menu with Escape.
    void toggleTags(QQuickItem *selector, const QStringList &names);

    void createTag(const QString &name);
    void createEntry(const QString &name, const QString &url, const QString &notes, const QStringList &tags);

    // The cards of the entry grid in reading order, their names, and the tag count of one card.
    QList<QQuickItem *> entryCards() const;
    QStringList entryCardNames() const;
    QQuickItem *entryCard(const QString &name) const;
    int tagCountOn(const QString &entryName) const;
    QStringList tagCardNames() const;
    QQuickItem *tagCard(const QString &name) const;

private:
    AppHarness &m_app;
};

} // namespace lorvan::test
