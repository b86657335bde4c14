#pragma once

#include <QObject>
#include <QPointer>

namespace lorvan {

// Qt's own file chooser (Qt Quick Dialogs' own implementation, shown where the desktop has no
// chooser of its own) as Qt 6.4 makes it does not follow its name field: a name typed there
// reaches the selected file only when the field loses the focus, and then as a URL without
// the file scheme; going to another folder clears the selected file and disables Save while
// the field still shows a name; Enter in the field does nothing. This keeps the selected
// file a local file of the name shown, in the folder shown, whenever either changes, and
// saves on Enter as the Save button does. It reaches the chooser's parts through their
// properties and signals only.
class QtChooserNameField : public QObject {
    Q_OBJECT

public:
    // Mends the chooser that the FileDialog `dialog` shows, once it was opened; false when
    // the dialog shows the desktop's own chooser (or none).
    static bool attend(QObject *dialog);

private slots:
    void follow();
    void accept();

private:
    QtChooserNameField(QObject *chooser, QObject *field);

    QPointer<QObject> m_chooser;
    QPointer<QObject> m_field;
};

} // namespace lorvan
