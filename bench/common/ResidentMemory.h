#pragma once

namespace lorvan::bench {

// The resident memory of this process in megabytes (VmRSS), or -1 when it cannot be read.
double residentMegabytes();

} // namespace lorvan::bench
