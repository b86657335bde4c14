#pragma once

#include "browsers/BrowserProfile.h"

namespace lorvan {

// The profiles of one install of Firefox or a fork, whose profiles.ini is in the folder
// given: those whose folder holds a places.sqlite, in the order of the file.
QList<BrowserProfile> findFirefoxProfiles(const QString &root, const QString &browser);

} // namespace lorvan
