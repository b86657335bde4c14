#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace lorvan {

// Qt's own file chooser (Qt Quick Dialogs' own implementation, shown where the desktop has no
// chooser of its own) as Qt 6.4 makes it does not follow its name field: a name typed there
// reaches the selected file only when the field loses the focus, and then as a URL without
// the file scheme; going to another folder clears the selected file and disables Save while
// the field still shows a name; Enter in the field does nothing. A path typed there, or in
// its location field (Ctrl+L), ends up in the folder shown: the field shows only the selected
// file's name, and the location field looks for "~/dir/name" and "dir/name" from the
// program's working folder. This keeps the selected file the one the name field names, a path
// as typed (from the home folder for ~, from the folder shown when relative), whenever either
// changes, takes a path typed into the location field the same way, and saves on Enter as the
// Save button does. The field is also given a name for screen readers (Qt leaves it
// unnamed), and the first Tab while the list holds the focus without showing it (as the
// chooser opens) shows it on the file current there rather than going past the files to the
// filter. It reaches the chooser's parts through their properties, signals and events only.
class QtChooserNameField : public QObject {
    Q_OBJECT

public:
    // Mends the chooser that the FileDialog `dialog` shows, once it was opened; false when
    // the dialog shows the desktop's own chooser (or none).
    static bool attend(QObject *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void follow();
    void accept();
    void selectedFileChanged();

private:
    QtChooserNameField(QObject *chooser, QObject *field);

    QUrl folder() const;
    bool focusFiles();
    void select(const QUrl &file);

    QPointer<QObject> m_chooser;
    QPointer<QObject> m_field;
    QPointer<QObject> m_location;
    QPointer<QQuickItem> m_list;
    QPointer<QQuickWindow> m_window;
    // Set while this changes the selected file or the name shown, which it need not follow.
    bool m_changing = false;
};

} // namespace lorvan
