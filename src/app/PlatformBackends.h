#pragma once

namespace lorvan {

// Installs the back-ends of the preferences store and of the URL opener, in this order. Each
// is guarded on its own: a failure writes one console line naming the back-end and start-up
// goes on; whatever needs that back-end fails later, when it is used.
void installPlatformBackends();

} // namespace lorvan
