#include "QtChooserNameField.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QUrl>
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

QObject *nameFieldOf(QObject *chooser)
{
    for (QObject *child : chooser->children()) {
        if (child->inherits("QQuickFileDialogImplAttached"))
            return child->property("fileNameTextField").value<QObject *>();
    }
    return nullptr;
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
    // Qt's own handlers of the field were connected first, so these run after them.
    connect(field, SIGNAL(textChanged()), this, SLOT(follow()));
    connect(field, SIGNAL(editingFinished()), this, SLOT(follow()));
    connect(field, SIGNAL(accepted()), this, SLOT(accept()));
    connect(chooser, SIGNAL(currentFolderChanged(QUrl)), this, SLOT(follow()));
}

void QtChooserNameField::follow()
{
    // Only a save chooser shows the field.
    auto *field = qobject_cast<QQuickItem *>(m_field.data());
    if (!m_chooser || !field || !field->isVisible())
        return;
    const QString name = field->property("text").toString();
    const QString folder = m_chooser->property("currentFolder").toUrl().toLocalFile();
    const QUrl file
        = name.isEmpty() || folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(folder).absoluteFilePath(name));
    if (m_chooser->property("selectedFile").toUrl() != file)
        m_chooser->setProperty("selectedFile", file);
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
