#include "app/stylerun/scratch_folder.h"

#include <cstdlib>
#include <string>

namespace app {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "stylerun-XXXXXX").string();
  // mkdtemp makes the folder with owner-only rights and a name no one else can take.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace app
