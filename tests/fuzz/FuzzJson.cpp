// libFuzzer entry: decoding, text form, records and writing of arbitrary bytes.
#include "JsonInputCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkJsonInput(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
