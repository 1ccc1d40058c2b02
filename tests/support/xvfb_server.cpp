/*
 * Runs a private Xvfb as a child process and learns its display number through a pipe; it can also
 * show a window of one colour on such a server over xcb. The server's constructor spawns Xvfb with
 * the pipe's write end as descriptor 3, reads the number Xvfb writes there and only then sets
 * m_display. Stop kills and reaps the child and clears the display, so Running() turns false; the
 * destructor calls it. Each window keeps its own connection, maps an override-redirect window and
 * polls the screen until the window's colour shows at its centre.
 */
#include "tests/support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Tries each PATH entry in order, for example "/usr/bin:/bin" gives "/usr/bin/Xvfb" then
// "/bin/Xvfb". The loop runs while start <= size, so the entry after the last colon is tried too.
// With no PATH the two standard folders are searched.
std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

}  // namespace

bool CXvfbServer::Installed() { return !FindProgram("Xvfb").empty(); }

CXvfbServer::CXvfbServer(int width, int height) {
  const std::string program = FindProgram("Xvfb");
  if (program.empty()) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // F_DUPFD_CLOEXEC with 10 returns a free descriptor at 10 or above, never 3. The adddup2 below
  // then copies a different descriptor onto 3, and the child's copy drops close-on-exec.
  if (fds[1] == 3) {
    // dup2 onto itself would keep close-on-exec.
    const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    close(fds[1]);
    fds[1] = moved;
  }
  // The write end must survive the exec: give the child a duplicate without
  // close-on-exec.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  // The parent's /dev/null descriptor is close-on-exec; only the child's copies on descriptors 1
  // and 2 stay open, so Xvfb's output is discarded.
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull >= 0) {
    posix_spawn_file_actions_adddup2(&actions, devNull, 1);
    posix_spawn_file_actions_adddup2(&actions, devNull, 2);
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // -displayfd 3 makes Xvfb choose a free display and write its number to descriptor 3. -noreset
  // keeps the server from resetting when its last client leaves, and -br gives the black root
  // window.
  std::vector<std::string> args = {program, "-displayfd", "3", "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset", "-br"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (devNull >= 0) close(devNull);
  // The parent must close its write end; otherwise the read below never sees end of file when Xvfb
  // exits before writing.
  close(fds[1]);
  if (spawned != 0) {
    m_pid = -1;
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd waiting{fds[0], POLLIN, 0};
    // Poll wakes every 100 ms to recheck the 15 s deadline. A read of 0 means Xvfb closed
    // descriptor 3 or exited without finishing a line.
    if (poll(&waiting, 1, 100) <= 0) continue;
    char buffer[16];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<size_t>(got));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  // With no number there is no server to use: Stop kills and reaps whatever was spawned, and
  // Running() stays false.
  if (number.empty()) {
    Stop();
    return;
  }
  m_display = ":" + number;
}

CXvfbServer::~CXvfbServer() { Stop(); }

void CXvfbServer::Stop() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }
  m_pid = -1;
  m_display.clear();
}

CXColorWindow::CXColorWindow(const std::string& display, const QRect& rect, QColor color) {
  int screenNumber = 0;
  m_connection = xcb_connect(display.c_str(), &screenNumber);
  if (xcb_connection_has_error(m_connection)) return;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
  // A 24-bit true-colour screen: red, green, blue from the high byte down.
  const uint32_t pixel = (static_cast<uint32_t>(color.red()) << 16) |
                         (static_cast<uint32_t>(color.green()) << 8) | static_cast<uint32_t>(color.blue());
  m_window = xcb_generate_id(m_connection);
  // The values follow the mask's bit order, XCB_CW_BACK_PIXEL before XCB_CW_OVERRIDE_REDIRECT.
  // Override-redirect 1 keeps any window manager from moving or decorating the window.
  const uint32_t values[] = {pixel, 1};
  xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root,
                    static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                    static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rect.height()), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(m_connection, m_window);
  xcb_flush(m_connection);
  // Shown once the screen at the window's centre has its colour.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // If the colour has not appeared after 5 s, Shown() stays false, but the window stays mapped
  // until the object is destroyed.
  while (!m_shown && std::chrono::steady_clock::now() < deadline) {
    const QPoint centre = rect.center();
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                      static_cast<int16_t>(centre.x()), static_cast<int16_t>(centre.y()), 1, 1, ~0u),
        nullptr);
    if (reply && xcb_get_image_data_length(reply) >= 3) {
      const uint8_t* data = xcb_get_image_data(reply);
      // Rebuilds the pixel with data[0] as the low byte (blue, green, red in that order), the
      // order a little-endian 24-bit Z-pixmap holds it, so it compares directly with the pixel
      // built above.
      const uint32_t seen = data[0] | (data[1] << 8) | (data[2] << 16);
      m_shown = seen == pixel;
    }
    // The reply is heap memory owned by the caller; free also accepts the null a failed request
    // returns.
    std::free(reply);
    if (!m_shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

CXColorWindow::~CXColorWindow() {
  // A connection that failed still needs xcb_disconnect, so only a null pointer returns early. The
  // window is destroyed only if it was created on a working connection.
  if (!m_connection) return;
  if (m_window && !xcb_connection_has_error(m_connection)) {
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
  }
  xcb_disconnect(m_connection);
}
