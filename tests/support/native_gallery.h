#pragma once
// The gallery's editor as the window tests open it. The gallery is the framework's second
// product, so the window's own rules (embedding, scale, clock, dialogs) are proved on an
// editor that is not Ostrel's: its state runs over a link the test scripts, and its
// faceplate is drawn in code.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gallery/editor_definition.h"
#include "gallery/faceplate.h"
#include "gallery/layout.h"
#include "gallery/params.h"
#include "native/window.h"
#include "support/recording_link.h"

namespace orvane::test_support {

/// The gallery's faceplate at zoom 1, in logical units (760 x 200).
inline constexpr core::Size GALLERY_SIZE = gallery::LAYOUT.size;

/// What a host's editor window asks of the gallery at `zoom`: no zoom keys, keys to the host.
inline native::WindowOptions gallery_options(float zoom = 1.0f) { return {"Gallery", GALLERY_SIZE, zoom, false, true}; }

/// Where the gallery's control `slot` sits on the faceplate, in logical units.
inline const core::Rect& gallery_rect(gallery::Slot slot) { return gallery::CONTROLS[gallery::id(slot)].rect; }

/// The gallery's editor state over a recording link: what it posts lands in `sent`, and the
/// (index, value) pairs a test puts in `host` reach it at its next pump.
struct GalleryEditor {
  std::vector<bridge::EngineMessage> sent;
  std::vector<std::pair<uint32_t, float>> host;
  native::EditorCell state{gallery::state(std::make_unique<RecordingLink>(sent, host))};

  /// The editor's plain value of the gallery's parameter `param`.
  float value(gallery::Param param) { return state.borrow()->model().value(gallery::index(param)); }
};

}  // namespace orvane::test_support
