// A private folder for one run's throwaway files (the bot's preferences and analytics),
// removed when the run ends. It is made in the first of $TMPDIR, /tmp and /var/tmp that takes
// it, with a warning when $TMPDIR does not; where none does, the run cannot keep its files out
// of the player's and the current folder, so it says why and exits 2. Each folder holds the
// pid of its run, so a run that was killed leaves a folder the next run in the same place
// removes.
#pragma once

#include <filesystem>
#include <vector>

namespace app {

class ScratchFolder {
 public:
  static constexpr const char* PREFIX = "stylerun-";
  static constexpr const char* PID_FILE = "pid";
  // A folder without a pid file may belong to a run that has only just made it.
  static constexpr int STALE_WITHOUT_PID_SECONDS = 60;
  static constexpr int EXIT_NO_SCRATCH_FOLDER = 2;

  ScratchFolder();
  // Tries `places` in order instead of the environment's.
  explicit ScratchFolder(const std::vector<std::filesystem::path>& places);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

  // $TMPDIR when it is set, then /tmp and /var/tmp.
  static std::vector<std::filesystem::path> Places();
  // Removes the scratch folders in `place` whose run is gone; how many it removed.
  static int RemoveStale(const std::filesystem::path& place);

 private:
  std::filesystem::path path_;
};

}  // namespace app
