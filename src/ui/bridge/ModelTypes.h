/*
 * Registers classes with QML from outside, so that their own headers need no QML macros. Each
 * struct only carries the registration: QML_FOREIGN names the class that QML really gets, and no
 * code here makes an instance of the struct.
 */
#pragma once

#include "EntryFilterModel.h"
#include "EntryFormRules.h"
#include "GridMetrics.h"
#include "GridRowModel.h"
#include "SearchDelay.h"
#include "TagOptionsModel.h"
#include "TagSelection.h"
#include "UrlOpener.h"

#include <QtQml/qqml.h>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The list models and rules of lorvan_models (plain C++) as QML types of this module, under
// their own names.
namespace lorvan::qmlforeign {

// The explicit name is needed: QML_ELEMENT would register the struct's own name,
// EntryFilterModelType.
struct EntryFilterModelType {
    Q_GADGET
    QML_FOREIGN(lorvan::EntryFilterModel)
    QML_NAMED_ELEMENT(EntryFilterModel)
};

struct GridRowModelType {
    Q_GADGET
    QML_FOREIGN(lorvan::GridRowModel)
    QML_NAMED_ELEMENT(GridRowModel)
};

struct GridMetricsType {
    Q_GADGET
    QML_FOREIGN(lorvan::GridMetrics)
    QML_NAMED_ELEMENT(GridMetrics)
};

struct SearchDelayType {
    Q_GADGET
    QML_FOREIGN(lorvan::SearchDelay)
    QML_NAMED_ELEMENT(SearchDelay)
};

struct TagSelectionType {
    Q_GADGET
    QML_FOREIGN(lorvan::TagSelection)
    QML_NAMED_ELEMENT(TagSelection)
};

struct TagOptionsModelType {
    Q_GADGET
    QML_FOREIGN(lorvan::TagOptionsModel)
    QML_NAMED_ELEMENT(TagOptionsModel)
};

// A singleton: QML uses the one instance of its engine by name and declares none, as with
// UrlOpener below.
struct EntryFormRulesType {
    Q_GADGET
    QML_FOREIGN(lorvan::EntryFormRules)
    QML_NAMED_ELEMENT(EntryFormRules)
    QML_SINGLETON
};

struct UrlOpenerType {
    Q_GADGET
    QML_FOREIGN(lorvan::UrlOpener)
    QML_NAMED_ELEMENT(UrlOpener)
    QML_SINGLETON
};

} // namespace lorvan::qmlforeign
