// Halves a PNG in each direction (each pixel the mean of a 2 x 2 block), for the level
// pictures of docs/content.md. Usage: halve_png IN.png OUT.png
#include <cstdio>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: halve_png IN.png OUT.png\n");
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* in = stbi_load(argv[1], &w, &h, &channels, 3);
  if (!in) {
    std::fprintf(stderr, "halve_png: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const int ow = w / 2, oh = h / 2;
  std::vector<unsigned char> out(static_cast<std::size_t>(ow) * oh * 3);
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      for (int c = 0; c < 3; ++c) {
        auto at = [&](int dx, int dy) { return in[((2 * y + dy) * w + 2 * x + dx) * 3 + c]; };
        out[(static_cast<std::size_t>(y) * ow + x) * 3 + c] =
            static_cast<unsigned char>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
      }
    }
  }
  stbi_image_free(in);
  if (!stbi_write_png(argv[2], ow, oh, 3, out.data(), ow * 3)) {
    std::fprintf(stderr, "halve_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
