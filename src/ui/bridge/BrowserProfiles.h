#pragma once

#include "browsers/BrowserProfile.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace lorvan {

// The browser profiles on this machine whose bookmarks the import screen offers, one row
// each, in the finder's order (by browser, then profile):
//   Repeater { model: BrowserProfiles; delegate: ... model.browser, model.profileName,
//              model.bookmarks, model.problem, model.profile }
// `bookmarks` is -1 until counted; `problem` says, in plain words, why a profile's bookmarks
// cannot be read (they are counted by reading them). refresh() looks again: the screen calls
// it each time it opens, since browsers come and go. The looking and the counting run off the
// user-interface thread; `searching` is true until the profiles are found.
class BrowserProfiles : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Whose profiles are looked for: the user's home folder unless a test says otherwise.
    Q_PROPERTY(QString home READ home WRITE setHome NOTIFY homeChanged)

public:
    enum Role { ProfileRole = Qt::UserRole + 1, BrowserRole, ProfileNameRole, BookmarksRole, ProblemRole };
    Q_ENUM(Role)

    explicit BrowserProfiles(QObject *parent = nullptr);

    bool searching() const { return m_searching; }
    int count() const { return int(m_rows.size()); }
    QString home() const { return m_home; }
    void setHome(const QString &home);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void refresh();

signals:
    void searchingChanged();
    void countChanged();
    void homeChanged();

private:
    struct Row {
        BrowserProfile profile;
        std::optional<qsizetype> bookmarks;
        QString problem;
    };

    QCoro::Task<> search(quint64 round);
    void setSearching(bool searching);

    QString m_home;
    QList<Row> m_rows;
    quint64 m_rounds = 0;
    bool m_searching = false;
};

} // namespace lorvan
