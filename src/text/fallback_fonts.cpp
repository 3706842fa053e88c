#include "text/fallback_fonts.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <utility>

namespace orvane::text {

namespace {

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

// Colour fonts hold bitmaps at fixed sizes and coverage tables FreeType's plain renderer
// cannot draw; outline fonts are what the glyph cache can scale to every quarter pixel.
bool drawable(FcPattern* font) {
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) return false;
  FcBool colour = FcFalse;
  return FcPatternGetBool(font, FC_COLOR, 0, &colour) != FcResultMatch || !colour;
}

}  // namespace

// The system's fonts in fontconfig's order of preference for sans-serif text, with what
// each covers. The font set owns the coverage sets the candidates point into.
struct FallbackFonts::Catalogue {
  struct Candidate {
    std::string path;
    int index = 0;
    FcCharSet* coverage = nullptr;
  };

  // A configuration of our own rather than fontconfig's shared default, which the host
  // may be using on another thread.
  std::unique_ptr<FcConfig, ConfigDeleter> config;
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts;
  std::vector<Candidate> candidates;

  static std::unique_ptr<Catalogue> load() {
    auto catalogue = std::make_unique<Catalogue>();
    catalogue->config.reset(FcInitLoadConfigAndFonts());
    if (!catalogue->config) return nullptr;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
    if (!pattern) return nullptr;
    FcConfigSubstitute(catalogue->config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Untrimmed: a font whose coverage an earlier colour font already gives is still a
    // candidate, since colour fonts are passed over.
    catalogue->fonts.reset(FcFontSort(catalogue->config.get(), pattern.get(), FcFalse, nullptr, &result));
    if (!catalogue->fonts) return nullptr;
    for (int i = 0; i < catalogue->fonts->nfont; ++i) {
      FcPattern* font = catalogue->fonts->fonts[i];
      FcChar8* file = nullptr;
      FcCharSet* coverage = nullptr;
      int index = 0;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
          FcPatternGetCharSet(font, FC_CHARSET, 0, &coverage) != FcResultMatch || !drawable(font)) {
        continue;
      }
      if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      catalogue->candidates.push_back({reinterpret_cast<const char*>(file), index, coverage});
    }
    return catalogue;
  }
};

FallbackFonts::FallbackFonts() = default;
FallbackFonts::~FallbackFonts() = default;

size_t FallbackFonts::faces_open() const {
  size_t open = 0;
  for (const auto& [i, face] : faces_) open += face != nullptr;
  return open;
}

const Face* FallbackFonts::face_of(size_t i) {
  if (const auto known = faces_.find(i); known != faces_.end()) return known->second.get();
  if (faces_.size() >= MAX_FACES) return nullptr;
  const Catalogue::Candidate& candidate = catalogue_->candidates[i];
  auto face = Face::open(candidate.path, candidate.index, FIRST_ID + static_cast<uint32_t>(faces_.size()));
  // A font that will not open is remembered as such, so it is tried once.
  return faces_.emplace(i, face ? std::move(*face) : nullptr).first->second.get();
}

std::optional<FallbackFonts::Found> FallbackFonts::find(char32_t character) {
  if (const auto known = found_.find(character); known != found_.end()) return known->second;
  if (!std::exchange(searched_, true)) catalogue_ = Catalogue::load();
  std::optional<Found> found;
  if (catalogue_) {
    for (size_t i = 0; i < catalogue_->candidates.size() && !found; ++i) {
      if (!FcCharSetHasChar(catalogue_->candidates[i].coverage, character)) continue;
      // The coverage fontconfig recorded can disagree with the font's own character map.
      if (const Face* face = face_of(i)) {
        if (const uint32_t index = face->glyph_index(character); index != 0) found = Found{face, index};
      }
    }
    for (size_t i = 0; i < catalogue_->candidates.size() && !found; ++i) {
      if (const Face* face = face_of(i)) found = Found{face, 0};
    }
  }
  found_.emplace(character, found);
  return found;
}

}  // namespace orvane::text
