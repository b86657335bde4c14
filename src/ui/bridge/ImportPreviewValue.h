#pragma once

#include "JobReportValue.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace lorvan {

struct ImportOptions;
struct ImportPlan;

// What importing a file or a browser profile would do, as the preview shows it: how many links
// the source holds, how many are new, already in the collection, repeated within the source or
// refused, the tags to be created, the refused links with their reasons, the two options as
// they are now, and how the file was read.
class ImportPreviewValue {
    Q_GADGET
    QML_VALUE_TYPE(importPreview)
    Q_PROPERTY(int links MEMBER m_links CONSTANT)
    Q_PROPERTY(int newLinks MEMBER m_newLinks CONSTANT)
    Q_PROPERTY(int duplicates MEMBER m_duplicates CONSTANT)
    // Later copies of links the source holds before them.
    Q_PROPERTY(int repeated MEMBER m_repeated CONSTANT)
    // The source inside a sentence: "the file", "the profile".
    Q_PROPERTY(QString sourceName MEMBER m_sourceName CONSTANT)
    Q_PROPERTY(int refused MEMBER m_refused CONSTANT)
    Q_PROPERTY(QStringList tagsToCreate MEMBER m_tagsToCreate CONSTANT)
    Q_PROPERTY(QList<lorvan::ReportItemValue> refusedLinks MEMBER m_refusedLinks CONSTANT)
    Q_PROPERTY(bool folderNamesAsTags MEMBER m_folderNamesAsTags CONSTANT)
    Q_PROPERTY(bool dropFragments MEMBER m_dropFragments CONSTANT)
    // How the file was read, when there is something to say (which column of a table became
    // what); empty otherwise.
    Q_PROPERTY(QString details MEMBER m_details CONSTANT)

public:
    ImportPreviewValue() = default;
    ImportPreviewValue(const ImportPlan &plan, const ImportOptions &options, const QString &details = {});

    bool operator==(const ImportPreviewValue &) const = default;

private:
    int m_links = 0;
    int m_newLinks = 0;
    int m_duplicates = 0;
    int m_repeated = 0;
    QString m_sourceName;
    int m_refused = 0;
    QStringList m_tagsToCreate;
    // Without their outcome: the list is titled with it.
    QList<ReportItemValue> m_refusedLinks;
    bool m_folderNamesAsTags = false;
    bool m_dropFragments = false;
    QString m_details;
};

} // namespace lorvan
