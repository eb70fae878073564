/*
 * Collects the set of code points that text in JSON data and C++ sources can show. GameCharacters
 * walks the folders and passes each file to AddJsonStrings or AddCppLiterals; both end in AddText,
 * which decodes UTF-8 and keeps what Printable accepts. The output set is only added to, so calls
 * can build on each other, and a failed call may leave part of its characters behind.
 */
#include "app/stylerun_data/text_characters.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/types/json.h"

namespace tool {

namespace {

// Leaves out the control characters below 32, DEL, and the second control block from 0x80 to 0x9F.
bool Printable(char32_t c) { return c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0); }

std::string ReadFile(const std::filesystem::path& file, bool* ok) {
  std::ifstream in(file, std::ios::binary);
  *ok = in.is_open();
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files of a folder with one of `extensions`, in a stable order.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& dir, std::initializer_list<const char*> extensions) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    for (const char* e : extensions) {
      if (entry.path().extension() == e) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void AddText(std::string_view utf8, std::set<char32_t>& out) {
  for (std::size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    std::size_t extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    // The mask strips the length marker from the lead byte. For E2 82 AC, extra is 2 and the mask
    // 0x0F, leaving 2; the next bytes make it 0x82 and then 0x20AC, the euro sign.
    char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
    bool ok = byte < 0x80 || (byte >= 0xC0 && i + extra < utf8.size());
    for (std::size_t k = 1; ok && k <= extra; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!ok) {
      // Moving on by one byte, not by the announced length, lets a valid character right after a
      // broken lead byte still be read.
      ++i;
      continue;
    }
    if (Printable(c)) out.insert(c);
    i += 1 + extra;
  }
}

void AddJsonStrings(const engine::Json& json, std::set<char32_t>& out) {
  if (json.is_string()) {
    AddText(json.get_ref<const std::string&>(), out);
  } else if (json.is_structured()) {
    // Iterating a JSON object yields its values, so keys never reach the set.
    for (const auto& item : json) AddJsonStrings(item, out);
  }
}

void AddCppLiterals(std::string_view source, std::set<char32_t>& out) {
  std::string literal;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string_view::npos) return;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string_view::npos) return;
      // This stops on the closing slash, and the loop's own step then passes it, so that slash
      // cannot open another comment.
      ++i;
    } else if (c == '"' || (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(source[i - 1]))))) {
      // A quote after a letter or digit is a digit separator (1'000), not a character.
      literal.clear();
      // Only the quote that opened the literal closes it. An escaped quote is consumed together
      // with its backslash, so it does not end the literal early.
      for (++i; i < source.size() && source[i] != c; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) {
          ++i;
          // \n, \t and the like stand for control characters, which show nothing.
          if (std::string_view("ntrabfv0").find(source[i]) == std::string_view::npos) literal.push_back(source[i]);
        } else {
          literal.push_back(source[i]);
        }
      }
      AddText(literal, out);
    }
  }
}

bool GameCharacters(const std::filesystem::path& dataDir, const std::vector<std::filesystem::path>& sourceDirs,
                    std::set<char32_t>& out, std::string* error) {
  // Scores, counts and levels are numbers the game formats as it runs.
  AddText("0123456789 +-.,%", out);
  bool ok = true;
  for (const std::filesystem::path& file : FilesBelow(dataDir, {".json"})) {
    const std::string text = ReadFile(file, &ok);
    engine::Json json = engine::Json::parse(text, nullptr, false);
    // With exceptions turned off, a syntax error comes back as a discarded value, so it is
    // reported here along with a file that would not open.
    if (!ok || json.is_discarded()) {
      if (error) *error = "cannot read the JSON of " + file.string();
      return false;
    }
    AddJsonStrings(json, out);
  }
  for (const std::filesystem::path& dir : sourceDirs) {
    for (const std::filesystem::path& file : FilesBelow(dir, {".cpp", ".h"})) {
      const std::string text = ReadFile(file, &ok);
      if (!ok) {
        if (error) *error = "cannot read " + file.string();
        return false;
      }
      AddCppLiterals(text, out);
    }
  }
  return true;
}

}  // namespace tool
