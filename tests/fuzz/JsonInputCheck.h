#pragma once

#include <string_view>

// Runs one arbitrary input through decoding, the text form, record conversion and compact
// writing, and checks what must hold for every input. Throws std::logic_error when something
// does not; any other failure (a crash, a sanitizer report) surfaces on its own.
// Shared by the libFuzzer target and the corpus test.
void checkJsonInput(std::string_view bytes);
