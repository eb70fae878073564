/*
 * Runs the preview command from its arguments to a PNG: it loads the level, draws it and writes
 * the picture. A missing font or a level with problems does not stop it; those are reported on
 * stderr and the picture is still written.
 */
#include <cstdio>

#include "app/stylerun_data/commands.h"
#include "app/stylerun_data/preview.h"
#include "app/stylerun_data/preview_loader.h"
#include "app/stylerun_data/raster_font.h"
#include "engine/render/png_file.h"

namespace tool {

int Preview(const std::vector<std::string>& args) {
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: stylerun-data preview DATA_DIR LEVEL OUT.png\n");
    return EXIT_USAGE;
  }
  std::string error;
  std::optional<PreviewLevel> level = LoadPreviewLevel(args[0], args[1], &error);
  if (!level) {
    std::fprintf(stderr, "stylerun-data preview: %s\n", error.c_str());
    return EXIT_USAGE;
  }
  RasterFont font;
  if (std::string fontError; !font.Load(engine::FontAtlas::DEFAULT_FONT, &fontError)) {
    std::fprintf(stderr, "stylerun-data preview: %s; the picture has no labels\n", fontError.c_str());
  }
  for (const std::string& p : level->problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!level->root) std::fprintf(stderr, "%s: nothing of the level could be drawn\n", level->path.c_str());
  // The root points into the database that `level` owns, so `level` has to outlive this call. A
  // null root is passed on too, and still gives a picture.
  LevelPreview preview = DrawLevelPreview(level->root, level->path, level->problems, font);
  const Raster& picture = preview.picture;
  if (!engine::WritePng(args[2], picture.Width(), picture.Height(), picture.Pixels(), false, &error)) {
    std::fprintf(stderr, "stylerun-data preview: %s\n", error.c_str());
    return EXIT_USAGE;
  }
  std::fprintf(stderr, "%s: wrote %s (%d x %d)%s\n", level->path.c_str(), args[2].c_str(), picture.Width(), picture.Height(),
               level->problems.empty() ? "" : ", naming what could not be drawn");
  // The picture is already written here, so this status only tells a script whether it is
  // complete.
  return level->problems.empty() ? EXIT_OK : EXIT_PROBLEMS;
}

}  // namespace tool
