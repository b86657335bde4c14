#pragma once

#include "domain/Tag.h"
#include "jobs/JobReport.h"
#include "jobs/JobRunner.h"
#include "transfer/ImportPlan.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace lorvan {

class ApiRepository;

struct ImportResult {
    JobReport report{QStringLiteral("created")}; // one item per link of the file, in its order
    int tagsCreated = 0;
};

using StepProgress = std::function<void(const QString &step, int done, int total)>;

// Carries out an import plan through the runner: the missing tags first (entries refer to
// them by id), then the new entries. A link whose tag could not be made fails with that
// reason; duplicates, repeats and refused links are reported as the plan decided them, the
// summary telling the links the collection had from those the source repeats.
QCoro::Task<ImportResult> runImport(std::shared_ptr<ApiRepository> repository, ImportPlan plan, QList<Tag> existingTags,
                                    std::shared_ptr<JobRunner> runner, StepProgress progress);

} // namespace lorvan
