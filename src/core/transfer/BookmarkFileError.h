#pragma once

#include "errors/Error.h"

namespace lorvan {

// A file that cannot be imported as a whole: too large, binary, cut short, in an unknown
// character set, or no bookmark file at all. Its text tells the user which, in plain words;
// nothing is sent when it is raised.
class BookmarkFileError : public Error {
public:
    using Error::Error;
};

} // namespace lorvan
