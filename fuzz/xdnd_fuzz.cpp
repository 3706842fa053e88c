// Arbitrary XDND conversations with the editor window as the drop target: sources enter,
// move, leave and drop in any order, with any version, type list, window geometry and
// dropped data, plus messages that only look like XDND. The target runs against the fake
// X server, and what every drag source and the editor rely on is checked as it happens:
// replies only go to a source that entered and name the window it addressed; a drop is
// asked for only after that source was told it would be accepted; files reach the editor
// only from such a drop, as absolute paths without a NUL, and each drop the target took
// is finished exactly once.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fake_x_server.h"
#include "fuzz_atoms.h"
#include "fuzz_bytes.h"
#include "fuzz_check.h"
#include "native/x11/drop_target.h"

namespace {

using orvane::native::EventReply;
using orvane::native::WindowEvent;
using orvane::native::x11::DropTarget;
using namespace ostrel_fuzz;

constexpr xcb_window_t ROOT = 1;
constexpr xcb_window_t TOP_LEVEL = 0x400000;
constexpr xcb_window_t EDITOR = 0x400001;
constexpr xcb_window_t SOURCE_A = 0x800001;
constexpr xcb_window_t SOURCE_B = 0x800002;

struct Conversation {
  FakeXServer server;
  orvane::native::x11::Atoms atoms = fuzz_atoms();
  Bytes in;
  bool accepting = true;
  std::vector<WindowEvent> delivered;
  DropTarget* target_ = nullptr;
  // The source the last status accepted a drop from, if it did.
  std::optional<xcb_window_t> accepted_source;
  // A drop asked for and not finished yet, and the source it came from.
  bool conversion_open = false;
  xcb_window_t drop_source = XCB_WINDOW_NONE;
  // How many of the server's sent messages were checked.
  size_t sent_seen = 0;

  Conversation(const uint8_t* data, size_t size) : in(data, size) {}

  xcb_atom_t some_type() {
    const xcb_atom_t types[] = {atoms.uri_list, atoms.utf8_string, XCB_ATOM_NONE, atoms.xdnd_selection, in.u32()};
    return in.pick(types);
  }

  xcb_client_message_event_t message(xcb_atom_t type) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = in.u8() % 8 == 0 ? 8 : 32;
    const xcb_window_t windows[] = {EDITOR, EDITOR, TOP_LEVEL};
    m.window = in.pick(windows);
    m.type = type;
    const xcb_window_t sources[] = {SOURCE_A, SOURCE_A, SOURCE_B, XCB_WINDOW_NONE};
    m.data.data32[0] = in.pick(sources);
    return m;
  }

  // Checks what the target sent since the last look.
  void check_sent() {
    for (; sent_seen < server.sent.size(); ++sent_seen) {
      const Sent& s = server.sent[sent_seen];
      const xcb_client_message_event_t& e = s.event;
      check(s.destination != XCB_WINDOW_NONE && e.window == s.destination, "an XDND reply to no window");
      check(s.destination == SOURCE_A || s.destination == SOURCE_B, "an XDND reply to a window that never entered");
      check(e.format == 32, "an XDND reply not in 32-bit words");
      check(e.data.data32[0] == EDITOR || e.data.data32[0] == TOP_LEVEL, "an XDND reply naming another window");
      if (e.type == atoms.xdnd_status) {
        const bool accepts = (e.data.data32[1] & 1u) != 0;
        check(accepts == (e.data.data32[4] == atoms.xdnd_action_copy), "a status whose action does not match");
        accepted_source = accepts ? std::optional(s.destination) : std::nullopt;
      } else {
        check(e.type == atoms.xdnd_finished, "an XDND reply that is neither status nor finished");
        conversion_open = false;
      }
    }
  }

  void enter() {
    xcb_client_message_event_t m = message(atoms.xdnd_enter);
    const uint32_t version = in.u8() % 8;
    const bool listed = in.u8() % 4 == 0;
    m.data.data32[1] = version << 24 | (listed ? 1u : 0u);
    for (int i = 2; i < 5; ++i) m.data.data32[i] = some_type();
    if (listed) {
      Property list{XCB_ATOM_ATOM, static_cast<uint8_t>(in.u8() % 8 == 0 ? 8 : 32), {}};
      const size_t count = in.u8() % 9;
      for (size_t i = 0; i < count; ++i) {
        const xcb_atom_t type = some_type();
        list.bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
      }
      server.properties[{m.data.data32[0], atoms.xdnd_type_list}] = list;
    }
    deliver(m);
  }

  void position() {
    xcb_client_message_event_t m = message(atoms.xdnd_position);
    m.data.data32[2] = in.u32();
    m.data.data32[3] = in.u32();
    m.data.data32[4] = some_type();
    const uint8_t layout = in.u8();
    const auto x = static_cast<int16_t>(in.u16());
    const auto y = static_cast<int16_t>(in.u16());
    const uint16_t width = in.u16();
    const uint16_t height = in.u16();
    server.translated = layout & 1 ? std::nullopt : std::optional(std::pair(x, y));
    server.geometry = layout & 2 ? std::nullopt : std::optional(std::pair(width, height));
    deliver(m);
  }

  void drop() {
    xcb_client_message_event_t m = message(atoms.xdnd_drop);
    m.data.data32[2] = in.u32();
    const bool may_convert = accepted_source == m.data.data32[0];
    const size_t before = server.conversions.size();
    deliver(m);
    if (server.conversions.size() == before) return;
    check(may_convert, "a drop asked for after the source was told it would not be accepted");
    conversion_open = true;
    drop_source = m.data.data32[0];
    const Conversion& c = server.conversions.back();
    check(c.requestor == EDITOR && c.selection == atoms.xdnd_selection && c.target == atoms.uri_list,
          "a drop asked for in another form than a uri-list");
  }

  // The dropped data the source writes when asked, and the notify it answers with.
  void arrange_data() {
    OwnerAnswer& answer = server.owner_answer;
    answer = {};
    const uint8_t how = in.u8();
    if (how % 8 != 0) {
      const xcb_atom_t types[] = {atoms.uri_list, atoms.utf8_string, XCB_ATOM_STRING};
      const uint8_t formats[] = {8, 8, 8, 16, 32};
      Property data{in.pick(types), in.pick(formats), std::string(in.text(4096))};
      data.bytes.resize(data.bytes.size() / (data.format / 8) * (data.format / 8));
      answer.data = data;
    }
    if (how & 16) answer.notify_property = XCB_ATOM_NONE;
    if (how & 32) answer.notify_requestor = SOURCE_A;
    if (how & 64) answer.notify_selection = atoms.clipboard;
  }

  // Hands the target the notify a conversion queued, or one of its own making.
  void notify() {
    xcb_selection_notify_event_t n{};
    if (!server.events.empty() && in.u8() % 4 != 0) {
      std::memcpy(&n, server.events.front().data(), sizeof n);
      server.events.pop_front();
    } else {
      n.response_type = XCB_SELECTION_NOTIFY;
      n.requestor = in.u8() % 4 ? EDITOR : SOURCE_B;
      n.selection = in.u8() % 4 ? atoms.xdnd_selection : atoms.clipboard;
      n.target = atoms.uri_list;
      const xcb_atom_t properties[] = {atoms.drop_data, XCB_ATOM_NONE, atoms.paste_data};
      n.property = in.pick(properties);
    }
    const bool asked = conversion_open;
    const size_t delivered_before = delivered.size();
    const size_t sent_before = server.sent.size();
    target_->selection_notify(n);
    check_sent();
    for (size_t i = delivered_before; i < delivered.size(); ++i) {
      const auto* dropped = std::get_if<WindowEvent::FilesDropped>(&delivered[i].value);
      if (dropped == nullptr) continue;
      check(asked, "files dropped that were never asked for");
      check(!dropped->paths.empty(), "a drop of no files");
      for (const std::string& path : dropped->paths) {
        check(path.starts_with('/') && path.find('\0') == std::string::npos, "a dropped path the system can't open");
      }
      size_t finished = 0;
      for (size_t j = sent_before; j < server.sent.size(); ++j) {
        if (server.sent[j].event.type == atoms.xdnd_finished) {
          ++finished;
          check(server.sent[j].destination == drop_source, "a drop finished with another source");
        }
      }
      check(finished == 1, "a taken drop not finished exactly once");
    }
  }

  void other_message() {
    const xcb_atom_t types[] = {atoms.xdnd_status, atoms.xdnd_finished, atoms.xdnd_leave, in.u32()};
    xcb_client_message_event_t m = message(in.pick(types));
    for (int i = 1; i < 5; ++i) m.data.data32[i] = in.u32();
    deliver(m);
  }

  void deliver(const xcb_client_message_event_t& m) {
    target_->client_message(m);
    check_sent();
  }

  void run() {
    const bool host_takes_drops = in.u8() % 4 == 0;
    if (host_takes_drops) server.properties[{TOP_LEVEL, atoms.xdnd_aware}] = {XCB_ATOM_ATOM, 32, std::string(4, '\5')};
    DropTarget target(server.connection(), atoms, EDITOR, ROOT, "studio", [this](const WindowEvent& event) {
      delivered.push_back(event);
      return std::holds_alternative<WindowEvent::FileDragMoved>(event.value) && accepting ? EventReply::AcceptDrop
                                                                                          : EventReply::Ignored;
    });
    target_ = &target;
    target.announce(TOP_LEVEL);
    const bool proxied = server.properties.contains({TOP_LEVEL, atoms.xdnd_proxy});
    check(proxied != host_takes_drops, "a proxy on a top-level that takes drops itself, or none on one that doesn't");
    for (int step = 0; step < 64 && !in.empty(); ++step) {
      switch (in.u8() % 8) {
        case 0: enter(); break;
        case 1: position(); break;
        case 2: deliver(message(atoms.xdnd_leave)); break;
        case 3: drop(); break;
        case 4: arrange_data(); break;
        case 5: notify(); break;
        case 6: other_message(); break;
        default: accepting = !accepting; break;
      }
    }
    target_ = nullptr;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Conversation conversation(data, size);
  conversation.run();
  // The proxy goes with the target.
  check(!conversation.server.properties.contains({TOP_LEVEL, conversation.atoms.xdnd_proxy}),
        "the proxy outlived the drop target");
  return 0;
}
