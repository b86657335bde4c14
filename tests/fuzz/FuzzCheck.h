#pragma once

#include <string_view>

// One check per fuzz target beyond the JSON one: runs an arbitrary input through one piece of
// the program and throws std::logic_error when something that must hold for every input
// does not. Each check lives in a library of its own and defines this function; the same
// fuzz entry (FuzzMain.cpp) and corpus runner (CheckCorpusTest.cpp) serve all of them.
void checkFuzzInput(std::string_view bytes);
