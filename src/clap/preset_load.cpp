// "clap.preset-load": a preset the host's browser found, loaded through the editor's own
// preset operations, so a host load is one undo step and shows in the editor as a drop does.

#include "clap/preset_load.h"

#include <fmt/format.h>

#include <string>

#include "clap/abi/preset_discovery.h"
#include "clap/extensions.h"
#include "clap/host_extension.h"
#include "clap/instance.h"
#include "clap/main_call.h"
#include "clap/preset_places.h"
#include "native/dir_store.h"
#include "presets/import_file.h"

namespace orvane::clap {
namespace {

// What the host is told is loaded: a location kind, the location and the key.
struct LoadedPlace {
  uint32_t kind;
  std::string location;
  std::string key;
};

void tell_host(const abi::clap_host* host, const LoadedPlace& place) {
  const auto* load = host_extension<abi::clap_host_preset_load>(host);
  if (load == nullptr || load->loaded == nullptr) return;
  const bool in_plugin = place.kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN;
  load->loaded(host, place.kind, in_plugin ? nullptr : place.location.c_str(), in_plugin ? place.key.c_str() : nullptr);
}

std::expected<void, std::string> load_file(editor::EditorState& editor, const char* location) {
  if (location == nullptr) return std::unexpected("no preset file named");
  const auto text = presets::read_import_file(location);
  if (!text) return std::unexpected(text.error());
  const auto name = editor.import_preset_text(*text);
  if (!name) return std::unexpected(name.error());
  return {};
}

std::expected<void, std::string> load_factory(editor::EditorState& editor, const char* key) {
  const model::FactoryPreset* found = key == nullptr ? nullptr : find_factory(editor.preset().factory(), key);
  if (found == nullptr) return std::unexpected(fmt::format("no factory preset {}", key == nullptr ? "" : key));
  auto parsed = model::Preset::parse(found->text);
  if (!parsed) return std::unexpected(fmt::format("{}: {}", editor::quoted(found->name), parsed.error()));
  parsed->name = std::string(found->name);
  editor.load_preset(*parsed);
  editor.preset().set_place(editor::FactoryPlace{std::string(found->category)});
  return {};
}

std::expected<void, std::string> load(Clap& clap, uint32_t kind, const char* location, const char* key) {
  MainThread& main = *clap.main();
  {
    auto editor = main.pumped_editor();
    if (!editor) return std::unexpected("editor state is busy");
    std::expected<void, std::string> loaded = std::unexpected("unknown preset location kind");
    if (kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE) loaded = load_file(**editor, location);
    if (kind == abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN) loaded = load_factory(**editor, key);
    if (!loaded) return loaded;
    // The host knows what it loaded; the editor's own report must not repeat it.
    main.told_loads = (*editor)->preset().loads();
  }
  tell_host(clap.host(), {kind, location == nullptr ? "" : location, key == nullptr ? "" : key});
  main.request_flush_if_wanted();
  return {};
}

bool from_location(const abi::clap_plugin* plugin, uint32_t kind, const char* location, const char* key) noexcept {
  return on_main(plugin, "clap_plugin_preset_load.from_location", Needs::Init, false, [&](Clap& clap) {
    const auto loaded = load(clap, kind, location, key);
    if (loaded) return true;
    const auto* host_load = host_extension<abi::clap_host_preset_load>(clap.host());
    if (host_load != nullptr && host_load->on_error != nullptr) {
      host_load->on_error(clap.host(), kind, location, key, 0, loaded.error().c_str());
    }
    return reported(clap, loaded);
  });
}

constexpr abi::clap_plugin_preset_load PRESET_LOAD_EXTENSION{&from_location};

// Where the editor's current preset lives, in the host's terms.
std::optional<LoadedPlace> place_of(const Clap& clap, const editor::PresetSession& session) {
  if (!session.place() || !session.name()) return std::nullopt;
  if (const auto* factory = std::get_if<editor::FactoryPlace>(&*session.place())) {
    const model::FactoryPreset preset{factory->category, *session.name(), {}};
    return LoadedPlace{abi::CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, {}, factory_key(preset)};
  }
  const auto dir = user_preset_dir(clap.product());
  if (!dir) return std::nullopt;
  const auto& folder = std::get<editor::UserPlace>(*session.place()).folder;
  const auto file = native::DirStore(*dir).file(presets::PresetPath(folder, *session.name()));
  return LoadedPlace{abi::CLAP_PRESET_DISCOVERY_LOCATION_FILE, file.string(), {}};
}

}  // namespace

void tell_loaded_preset(Clap& clap) noexcept {
  MainThread* main = clap.main();
  if (main == nullptr) return;
  try {
    std::optional<LoadedPlace> place;
    {
      auto editor = main->editor.try_borrow_mut();
      if (!editor || (*editor)->preset().loads() == main->told_loads) return;
      main->told_loads = (*editor)->preset().loads();
      place = place_of(clap, (*editor)->preset());
    }
    if (place) tell_host(clap.host(), *place);
  } catch (...) {
    // A path that cannot be built only costs the host its highlight.
  }
}

const abi::clap_plugin_preset_load* preset_load_extension() noexcept { return &PRESET_LOAD_EXTENSION; }

}  // namespace orvane::clap
