// Arbitrary clipboard owners answering a paste, and whatever text they hand over pasted
// into a text field. The owner is another program: it may be missing, refuse, answer for
// another window or selection, write another type or format, or bury its answer among
// other events. A paste takes only UTF-8 text the owner put in our property, exactly as
// written; every event read meanwhile is kept, in order, for the window; and the field
// ends holding well-formed text of at most its capacity with no control characters.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "editor/ui/text_field.h"
#include "fake_x_server.h"
#include "fuzz_atoms.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "native/x11/clipboard.h"

namespace {

using namespace ostrel_fuzz;
using orvane::editor::TextField;

constexpr xcb_window_t EDITOR = 0x400001;
constexpr xcb_window_t OWNER = 0x900001;

void check_field(const TextField& field) {
  const std::string& text = field.text();
  check(orvane::base::valid_utf8(text), "a pasted field holds ill-formed UTF-8");
  check(field.len() <= field.max_chars, "a pasted field holds more than its capacity");
  check(field.caret() <= field.len() && field.anchor() <= field.len(), "a caret past the field's text");
  orvane::base::each_code_point(text, [](int32_t cp, size_t, size_t) {
    check(!(cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)), "a control character pasted into a field");
    return true;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  FakeXServer server;
  const orvane::native::x11::Atoms atoms = fuzz_atoms();
  const uint8_t how = in.u8();
  server.selection_owner = how % 8 == 0 ? XCB_WINDOW_NONE : OWNER;

  // Step 1: what the owner does when asked.
  OwnerAnswer& answer = server.owner_answer;
  answer.sends_notify = how % 16 != 1;
  if (how & 16) {
    const xcb_atom_t properties[] = {XCB_ATOM_NONE, atoms.drop_data, atoms.paste_data};
    answer.notify_property = in.pick(properties);
  }
  if (how & 32) answer.notify_requestor = OWNER;
  if (how & 64) answer.notify_selection = atoms.xdnd_selection;
  if (!(how & 128)) {
    const xcb_atom_t types[] = {atoms.utf8_string, atoms.utf8_string, atoms.incr, XCB_ATOM_STRING};
    const uint8_t formats[] = {8, 8, 8, 16, 32};
    Property text{in.pick(types), in.pick(formats), std::string(in.text(4096))};
    text.bytes.resize(text.bytes.size() / (text.format / 8) * (text.format / 8));
    answer.data = text;
  }
  for (size_t n = in.u8() % 4; n > 0; --n) {
    std::array<uint8_t, 32> event{};
    const std::string_view raw = in.text(32);
    std::memcpy(event.data(), raw.data(), raw.size());
    answer.before.push_back(event);
  }
  // A stale property from an earlier paste must not be taken for this one's answer.
  if (in.u8() % 4 == 0) server.properties[{EDITOR, atoms.paste_data}] = {atoms.utf8_string, 8, "stale"};

  // Step 2: the paste.
  std::deque<orvane::native::x11::EventPtr> deferred;
  const std::optional<std::string> pasted =
      orvane::native::x11::read_clipboard(server.connection(), atoms, EDITOR, 0.0, deferred);

  // Step 3: what the paste took, and what it kept.
  check(server.conversions.size() <= 1, "a paste asked the owner more than once");
  if (pasted) {
    check(server.conversions.size() == 1, "a paste with nobody asked");
    const Conversion& asked = server.conversions.front();
    check(asked.requestor == EDITOR && asked.selection == atoms.clipboard && asked.target == atoms.utf8_string,
          "a paste asked for something else than the clipboard's UTF-8 text");
    check(answer.data && answer.data->type == atoms.utf8_string && answer.data->format == 8,
          "a paste took what the owner did not write as UTF-8 text");
    check(*pasted == answer.data->bytes, "a paste changed the owner's text");
    check(!server.properties.contains({EDITOR, asked.property}), "a paste left its property behind");
  }
  size_t kept = 0;
  for (const auto& event : server.handed) {
    xcb_selection_notify_event_t notify;
    std::memcpy(&notify, event.data(), sizeof notify);
    const bool answered = (notify.response_type & 0x7F) == XCB_SELECTION_NOTIFY && notify.requestor == EDITOR &&
                          notify.selection == atoms.clipboard;
    if (answered) break;
    check(kept < deferred.size() && std::memcmp(deferred[kept].get(), event.data(), 32) == 0,
          "an event read during a paste was lost or reordered");
    ++kept;
  }
  check(kept == deferred.size(), "a paste kept events it never read");

  // Step 4: into a field, over its text and over part of it.
  if (pasted) {
    TextField field({0.0f, 0.0f, 180.0f, 24.0f}, "Warm Tape");
    field.paste(*pasted);
    check_field(field);
    field.select(2, 4);
    field.paste(*pasted);
    check_field(field);
  }
  return 0;
}
