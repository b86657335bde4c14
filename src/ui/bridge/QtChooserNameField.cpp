#include "QtChooserNameField.h"

#include "ChosenFile.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QQuickItem>
#include <QScopedValueRollback>
#include <QWindow>

namespace lorvan {

namespace {

// Qt's own chooser shown for `dialog`: Qt makes it a child of the dialog's window, and one
// chooser at a time is shown there.
QObject *qtChooserOf(QObject *dialog)
{
    auto *window = dialog->property("parentWindow").value<QWindow *>();
    if (!window)
        return nullptr;
    for (QObject *child : window->findChildren<QObject *>()) {
        if (child->inherits("QQuickFileDialogImpl") && child->property("visible").toBool())
            return child;
    }
    return nullptr;
}

QObject *attachedOf(QObject *chooser)
{
    for (QObject *child : chooser->children()) {
        if (child->inherits("QQuickFileDialogImplAttached"))
            return child;
    }
    return nullptr;
}

QObject *nameFieldOf(QObject *chooser)
{
    QObject *attached = attachedOf(chooser);
    return attached ? attached->property("fileNameTextField").value<QObject *>() : nullptr;
}

// The list of the folder's files.
QObject *listOf(QObject *chooser)
{
    QObject *attached = attachedOf(chooser);
    return attached ? attached->property("fileDialogListView").value<QObject *>() : nullptr;
}

// The field of the folder bar where a path is typed (Ctrl+L).
QObject *locationFieldOf(QObject *chooser)
{
    QObject *attached = attachedOf(chooser);
    auto *bar = attached ? attached->property("breadcrumbBar").value<QObject *>() : nullptr;
    return bar ? bar->property("textField").value<QObject *>() : nullptr;
}

} // namespace

bool QtChooserNameField::attend(QObject *dialog)
{
    QObject *chooser = dialog ? qtChooserOf(dialog) : nullptr;
    if (!chooser)
        return false;
    if (chooser->findChild<QtChooserNameField *>(QString(), Qt::FindDirectChildrenOnly))
        return true;
    QObject *field = nameFieldOf(chooser);
    if (!field)
        return true;
    new QtChooserNameField(chooser, field);
    return true;
}

QtChooserNameField::QtChooserNameField(QObject *chooser, QObject *field)
    : QObject(chooser)
    , m_chooser(chooser)
    , m_field(field)
{
    // The field's text is bound to the selected file's name, which would turn a path typed
    // there into that name in the folder shown. Written once from here, it is bound no more;
    // selectedFileChanged() shows the name of a file chosen in the list or proposed instead.
    QQmlProperty(field, QStringLiteral("text")).write(field->property("text"));
    // Qt's own handlers of the field were connected first, so these run after them.
    connect(field, SIGNAL(textChanged()), this, SLOT(follow()));
    connect(field, SIGNAL(editingFinished()), this, SLOT(follow()));
    connect(field, SIGNAL(accepted()), this, SLOT(accept()));
    connect(chooser, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(follow()));
    connect(chooser, SIGNAL(selectedFileChanged(QUrl)), this, SLOT(selectedFileChanged()));
    // Named as the label beside it reads, which Qt does not tie to it.
    QQmlProperty(field, QStringLiteral("Accessible.name"), qmlContext(field)).write(QStringLiteral("File name"));
    m_location = locationFieldOf(chooser);
    m_list = qobject_cast<QQuickItem *>(listOf(chooser));
    // The chooser is made inside the dialog's window before its items are put in it.
    for (QObject *up = chooser; up && !m_window; up = up->parent())
        m_window = qobject_cast<QQuickWindow *>(up);
    // Keys are seen as they reach the window, before the list's files take Tab (each sends it
    // on to the filter) and before anything shows the focus because of it; and as they reach
    // the location field.
    qApp->installEventFilter(this);
}

bool QtChooserNameField::eventFilter(QObject *watched, QEvent *event)
{
    // Qt takes the location field's text as a path from the program's working folder: the
    // path as the user meant it is put there just before Qt reads it.
    if (event->type() != QEvent::KeyPress || !m_chooser)
        return false;
    if (watched == m_location) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QUrl typed = ChosenFile::typedFile(m_location->property("text").toString(), folder());
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && typed.isLocalFile())
            m_location->setProperty("text", typed.toLocalFile());
    }
    if (watched == m_window && static_cast<QKeyEvent *>(event)->keyCombination() == QKeyCombination(Qt::Key_Tab)
        && m_chooser->property("visible").toBool())
        return focusFiles();
    return false;
}

bool QtChooserNameField::focusFiles()
{
    // Only while the focus is in the list without showing where (as the chooser opens): from
    // a file that shows it, Tab goes on as Qt orders it.
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!m_list || !focused || (focused != m_list && !m_list->isAncestorOf(focused))
        || focused->property("visualFocus").toBool() || m_list->property("count").toInt() == 0)
        return false;
    if (m_list->property("currentIndex").toInt() < 0)
        m_list->setProperty("currentIndex", 0);
    auto *file = m_list->property("currentItem").value<QQuickItem *>();
    if (!file)
        return false;
    if (file->hasActiveFocus())
        file->setProperty("focusReason", Qt::TabFocusReason);
    else
        file->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

QUrl QtChooserNameField::folder() const
{
    return m_chooser->property("currentFolder").toUrl();
}

void QtChooserNameField::select(const QUrl &file)
{
    if (m_chooser->property("selectedFile").toUrl() == file)
        return;
    const QScopedValueRollback changing(m_changing, true);
    m_chooser->setProperty("selectedFile", file);
}

void QtChooserNameField::follow()
{
    // Only a save chooser shows the field.
    auto *field = qobject_cast<QQuickItem *>(m_field.data());
    if (m_changing || !m_chooser || !field || !field->isVisible())
        return;
    select(ChosenFile::typedFile(field->property("text").toString(), folder()));
}

void QtChooserNameField::selectedFileChanged()
{
    if (m_changing || !m_chooser)
        return;
    const QUrl file = m_chooser->property("selectedFile").toUrl();
    // Qt's own reading of the name field, the folder shown and the text run together.
    if (file.scheme().isEmpty() && !file.isEmpty()) {
        follow();
        return;
    }
    // Emptied on going to another folder: follow() takes the name over once it is there.
    if (!file.isLocalFile())
        return;
    // A file chosen in the list, or proposed: its name in the field. A file in another folder
    // was typed into the location field, and is taken as it is.
    const QFileInfo chosen(file.toLocalFile());
    if (m_field && !chosen.isDir() && chosen.absolutePath() == QDir::cleanPath(folder().toLocalFile())) {
        const QScopedValueRollback changing(m_changing, true);
        m_field->setProperty("text", chosen.fileName());
    }
}

void QtChooserNameField::accept()
{
    follow();
    if (!m_chooser)
        return;
    const QUrl file = m_chooser->property("selectedFile").toUrl();
    if (!file.isLocalFile())
        return;
    // A folder's name opens the folder, as the Save button does.
    if (QFileInfo(file.toLocalFile()).isDir()) {
        m_chooser->setProperty("currentFolder", file);
        if (m_field)
            m_field->setProperty("text", QString());
        return;
    }
    QMetaObject::invokeMethod(m_chooser, "accept");
}

} // namespace lorvan
