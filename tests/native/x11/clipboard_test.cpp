// The CLIPBOARD on a real X server. Reading: an owner's text arrives, no owner gives nothing
// at once, and an owner that never answers costs no more than the bounded wait. Copying:
// another program pastes what we own, and asks for the targets first if it likes.

#include "native/x11/clipboard.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace orvane::native::x11 {
namespace {

struct Connection {
  Connection() : c(xcb_connect(nullptr, nullptr)) {}
  ~Connection() { xcb_disconnect(c); }
  xcb_screen_t* screen() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data; }
  xcb_window_t window() const {
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen()->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen()->root_visual, 0, nullptr);
    xcb_flush(c);
    return w;
  }
  xcb_connection_t* c;
};

double elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (xcb_connection_has_error(reader.c) != 0) GTEST_SKIP() << "no X server";
    atoms = Atoms::intern(reader.c);
    requestor = reader.window();
    // A fresh server may still hold an owner from an earlier test: take it and let it go.
    xcb_set_selection_owner(reader.c, requestor, atoms.clipboard, XCB_CURRENT_TIME);
    xcb_set_selection_owner(reader.c, XCB_WINDOW_NONE, atoms.clipboard, XCB_CURRENT_TIME);
    xcb_flush(reader.c);
  }
  std::optional<std::string> read(double wait_ms = PASTE_WAIT_MS) {
    return read_clipboard(reader.c, atoms, requestor, wait_ms, deferred);
  }
  Connection reader;
  Atoms atoms{};
  xcb_window_t requestor = 0;
  std::deque<EventPtr> deferred;
};

TEST_F(Clipboard, WithoutAnOwnerNothingIsPastedAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read(), std::nullopt);
  EXPECT_LT(elapsed_ms(start), PASTE_WAIT_MS / 2) << "no waiting for nobody";
}

TEST_F(Clipboard, AnOwnersUtf8TextArrives) {
  FILE* xclip = popen("xclip -selection clipboard -loops 1 -i", "w");
  ASSERT_NE(xclip, nullptr);
  std::fputs("Bass \xE2\x80\x93 Line\n", xclip);
  pclose(xclip);  // xclip forks and serves one request from the background
  std::optional<std::string> text;
  for (int attempt = 0; attempt < 50 && !text; ++attempt) {
    text = read();
    if (!text) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(text, "Bass \xE2\x80\x93 Line\n") << "as given; the field trims it";
}

TEST_F(Clipboard, AnOwnerThatNeverAnswersCostsOnlyTheWait) {
  Connection silent;
  const xcb_window_t owner = silent.window();
  xcb_set_selection_owner(silent.c, owner, atoms.clipboard, XCB_CURRENT_TIME);
  // A round trip on the owner's connection: the reader must find the owner in place.
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> set(
      xcb_get_selection_owner_reply(silent.c, xcb_get_selection_owner(silent.c, atoms.clipboard), nullptr), &std::free);
  ASSERT_TRUE(set && set->owner == owner);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read(100.0), std::nullopt);
  EXPECT_GE(elapsed_ms(start), 100.0);
  EXPECT_LT(elapsed_ms(start), 1000.0);
}

// Runs `command` and gives its standard output.
std::string output_of(const char* command) {
  std::string out;
  FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST_F(Clipboard, AnotherProgramPastesWhatWeCopied) {
  Connection owner;
  const xcb_window_t window = owner.window();
  const std::optional<std::string> text = "# orvane preset\nname = Bass \xE2\x80\x93 Line\n";
  ASSERT_TRUE(own_clipboard(owner.c, atoms, window));
  // The owner answers requests until told to stop, as the window's event loop does.
  std::atomic<bool> stop{false};
  std::thread serve([&] {
    while (!stop) {
      while (xcb_generic_event_t* raw = xcb_poll_for_event(owner.c)) {
        EventPtr event(raw, &std::free);
        if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
          answer_clipboard_request(owner.c, atoms, reinterpret_cast<const xcb_selection_request_event_t&>(*event), text);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  EXPECT_EQ(output_of("xclip -selection clipboard -o -t TARGETS"), "TARGETS\nUTF8_STRING\n");
  EXPECT_EQ(output_of("xclip -selection clipboard -o -t UTF8_STRING"), *text);
  EXPECT_EQ(output_of("xclip -selection clipboard -o -t image/png 2>/dev/null"), "") << "a target we do not offer";
  EXPECT_EQ(read(), text) << "and our own reader takes it too";
  stop = true;
  serve.join();
}

}  // namespace
}  // namespace orvane::native::x11
