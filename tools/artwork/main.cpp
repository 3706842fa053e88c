// ostrel-artwork FONT.ttf OUTDIR
//
// Draws the editor's faceplate and sprites at every density, writes them as PNG files into
// OUTDIR and, beside them, the sources that compile them in: OUTDIR/artwork.S and
// OUTDIR/ostrel/artwork.h. The build runs it; its output is never kept in the tree.

#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "artwork/canvas.h"
#include "artwork/catalogue.h"
#include "artwork/embed_sources.h"
#include "artwork/lettering.h"
#include "artwork/png_file.h"
#include "artwork/typeface.h"

namespace ostrel::art {
namespace {

namespace fs = std::filesystem;

std::expected<void, std::string> write_text(const fs::path& path, const std::string& text) {
  return write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::expected<WrittenImage, std::string> render(const Artwork& artwork, int frame, double density,
                                                const fs::path& out_dir) {
  const std::string stem =
      artwork.frames > 1 ? std::string(artwork.stem) + std::to_string(frame) : std::string(artwork.stem);
  Canvas canvas(artwork.size, density);
  artwork.draw(canvas, frame);
  auto png = encode_png(canvas.surface());
  if (!png) return std::unexpected(stem + ": " + png.error());
  const fs::path file = out_dir / image_file_name(stem, density);
  if (auto written = write_file(file, *png); !written) return std::unexpected(written.error());
  return WrittenImage{image_symbol(stem, density), file, png->size(), density};
}

std::expected<void, std::string> generate(const std::string& font, const fs::path& out) {
  auto typeface = Typeface::load(font);
  if (!typeface) return std::unexpected(typeface.error());
  const Lettering lettering(*typeface);

  std::error_code error;
  const fs::path out_dir = fs::absolute(out, error);
  fs::create_directories(out_dir / "ostrel", error);
  if (error) return std::unexpected("cannot create " + (out / "ostrel").string() + ": " + error.message());

  std::vector<WrittenArtwork> written;
  for (const Artwork& artwork : catalogue(lettering)) {
    WrittenArtwork entry{artwork.stem, artwork.constant, artwork.frames > 1, {}};
    for (int frame = 1; frame <= artwork.frames; ++frame) {
      std::vector<WrittenImage> images;
      for (double density : DENSITIES) {
        auto image = render(artwork, frame, density, out_dir);
        if (!image) return std::unexpected(image.error());
        images.push_back(std::move(*image));
      }
      entry.frames.push_back(std::move(images));
    }
    written.push_back(std::move(entry));
  }
  // The header and the assembly come last: once they exist, every picture they name does too.
  if (auto r = write_text(out_dir / "artwork.S", assembly_source(written)); !r) return r;
  return write_text(out_dir / "ostrel" / "artwork.h", header_source(written));
}

}  // namespace
}  // namespace ostrel::art

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ostrel-artwork FONT.ttf OUTDIR\n");
    return 2;
  }
  if (auto done = ostrel::art::generate(argv[1], argv[2]); !done) {
    std::fprintf(stderr, "ostrel-artwork: %s\n", done.error().c_str());
    return 1;
  }
  return 0;
}
