// The characters the game can put on screen, for baking a font atlas of those alone: the
// string values of the data folder's JSON (keys are names, not text) and the string and
// character literals of C++ sources, plus what formatting numbers adds at run time.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types/json_fwd.h"

namespace tool {

// Printable code points of UTF-8 text; a malformed byte is skipped.
void AddText(std::string_view utf8, std::set<char32_t>& out);
// Every string value anywhere in `json`.
void AddJsonStrings(const engine::Json& json, std::set<char32_t>& out);
// The text of every string and character literal of a C++ source outside its comments; an
// escape adds the character it stands for when that is printable.
void AddCppLiterals(std::string_view source, std::set<char32_t>& out);

// The set for a data folder and C++ source folders (*.cpp, *.h), with the digits and signs
// numbers are formatted with. False, with why in `error`, for a file that cannot be read.
bool GameCharacters(const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& sourceDirs,
                    std::set<char32_t>& out, std::string* error);

}  // namespace tool
