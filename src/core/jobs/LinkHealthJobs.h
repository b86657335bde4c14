#pragma once

#include "domain/Entry.h"
#include "jobs/BulkJob.h"
#include "jobs/JobReport.h"
#include "jobs/JobRunner.h"
#include "jobs/LinkResults.h"
#include "linkhealth/LinkHealth.h"
#include "storage/StoredLinkHealth.h"

#include <QCoroTask>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace lorvan {

class ApiRepository;
class LinkChecker;

// A link is checked again only when its last check is older than this, unless asked for all.
constexpr int linkCheckFreshDays = 7;

// The checker's result as it is kept.
StoredLinkHealth storedResult(const LinkCheck &check);

// Checks the links of the entries from this machine (nothing goes to the collection's
// server), keeping each result as it stands (see LinkChecker). The unit of the progress and of
// the report is the link: entries with one link between them have it checked once, listed
// once with their names. The report counts the links broken, moved, unsure and fine, those
// skipped (checked in the last seven days, unless `all`) and those not checked (cancelled, or
// kept as they were because this computer seemed offline); it says first when the computer
// seemed offline or behind a network sign-in page.
QCoro::Task<JobReport> runLinkCheck(std::shared_ptr<LinkResults> results, LinkAccount account, QList<Entry> entries,
                                    bool all, std::shared_ptr<LinkChecker> checker, BulkProgress progress);

// Saves each entry whose kept result is Moved once, with the address it moves to (name,
// notes and tags kept); the others are skipped with the reason, also those whose new address
// another entry of the collection has or gets first (they would be one link twice). The new addresses are kept
// as OK, checked now, and the old ones forgotten where no other entry has them: the entries
// of `shown` (the list on screen), or of the server's list when there is none.
QCoro::Task<JobReport> runUseNewAddresses(std::shared_ptr<ApiRepository> repository,
                                          std::shared_ptr<LinkResults> results, LinkAccount account,
                                          QList<Entry> entries, std::optional<QList<Entry>> shown,
                                          std::shared_ptr<JobRunner> runner, BulkProgress progress);

// Deletes the entries (see runDeleteEntries), then forgets the results of the links that no
// entry has any more, judged as above.
QCoro::Task<JobReport> runDeleteEntriesForgetting(std::shared_ptr<ApiRepository> repository,
                                                  std::shared_ptr<LinkResults> results, QList<Entry> entries,
                                                  std::optional<QList<Entry>> shown, std::shared_ptr<JobRunner> runner,
                                                  BulkProgress progress);

} // namespace lorvan
