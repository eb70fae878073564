#include "engine/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

// The stored text's length in UTF-8 bytes; -1 for none, -2 when the storage refuses.
EM_JS(int, StoredLength, (const char* key), {
  try {
    var text = localStorage.getItem(UTF8ToString(key));
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -2;
  }
});

// Copies the stored text into `out` (`size` bytes, its final zero included).
EM_JS(void, CopyStored, (const char* key, char* out, int size), {
  stringToUTF8(localStorage.getItem(UTF8ToString(key)) || "", out, size);
});

// False when the storage refuses the text.
EM_JS(int, StoreText, (const char* key, const char* text), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

bool WebStorage::Restore() {
  const int length = StoredLength(key_.c_str());
  if (length == -2) Refused("read");
  if (length < 0) return false;
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  CopyStored(key_.c_str(), text.data(), static_cast<int>(text.size()));
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  std::ofstream out(file_, std::ios::binary | std::ios::trunc);
  out.write(text.data(), length);
  return static_cast<bool>(out);
}

void WebStorage::Store(const std::string& text) {
  if (!StoreText(key_.c_str(), text.c_str())) Refused("keep");
}

void WebStorage::Refused(const char* what) {
  if (refusedOnce_) return;
  refusedOnce_ = true;
  Log::Warning(std::string("Storage: the browser would not ") + what + " local storage \"" + key_ +
               "\"; the game's progress lasts only as long as the page");
}

}  // namespace engine
