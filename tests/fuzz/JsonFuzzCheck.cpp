#include "FuzzCheck.h"
#include "JsonInputCheck.h"

// The JSON checks under the name the shared corpus runner calls.
void checkFuzzInput(std::string_view bytes)
{
    checkJsonInput(bytes);
}
