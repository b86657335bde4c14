// libFuzzer entry shared by the targets built from one check library each.
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkFuzzInput(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
