#include "Breakpoints.h"

namespace lorvan {

bool Breakpoints::isMediumScreen(double width)
{
    return width > 640.0; // false for NaN too
}

} // namespace lorvan
