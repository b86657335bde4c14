#pragma once

#include "browsers/BrowserProfile.h"

namespace lorvan {

// The profiles of one install of a Chromium-family browser, whose user data folder (the one
// with "Local State") is given: those whose folder holds a Bookmarks file.
QList<BrowserProfile> findChromiumProfiles(const QString &root, const QString &browser);

} // namespace lorvan
