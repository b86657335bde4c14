/*
 * Turns an import plan into a value for QML, counting the links by decision once and keeping a row
 * only for each refused one.
 */
#include "ImportPreviewValue.h"

#include "transfer/ImportPlan.h"

namespace lorvan {

ImportPreviewValue::ImportPreviewValue(const ImportPlan &plan, const ImportOptions &options, const QString &details)
    : m_links(int(plan.links.size()))
    , m_newLinks(int(plan.count(LinkDecision::New)))
    , m_duplicates(int(plan.count(LinkDecision::Duplicate)))
    , m_repeated(int(plan.count(LinkDecision::Repeated)))
    , m_sourceName(nameOfSource(plan.source))
    , m_refused(int(plan.count(LinkDecision::Refused)))
    , m_tagsToCreate(plan.tagsToCreate)
    , m_folderNamesAsTags(options.folderNamesAsTags)
    , m_dropFragments(options.dropFragments)
    , m_details(details)
{
    // m_refused is already set by the initializer list. With 10 links of which 3 are refused,
    // m_links is 10 and this list gets 3 rows.
    m_refusedLinks.reserve(m_refused);
    for (const PlannedLink &link : plan.links) {
        if (link.decision == LinkDecision::Refused)
            m_refusedLinks.append(ReportItemValue(
                ReportItem{ReportOutcome::Refused, link.name, link.url, link.reason, QString()}, false));
    }
}

} // namespace lorvan
