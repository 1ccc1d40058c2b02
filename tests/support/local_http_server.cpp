/*
 * Serves test pages over loopback HTTP/1.1. The constructor binds a kernel-chosen port and starts
 * the accept thread, and Serve gives each connection its own thread. Answer reads the request
 * head, picks the status and byte span from the page and its Behaviour, then sends the head and a
 * paced, possibly cut body. Pages and recorded Range headers sit under m_mutex, and Answer works
 * on a copy taken under the lock.
 */
#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
// Bounds how long a waiting loop takes to notice a stop request.
constexpr int kPollStepMs = 20;

int ListenOnLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then reads the chosen port back.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0)
    throw std::runtime_error("bind failed");
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

// ASCII-only lowering keeps every byte at its position, so offsets found in the lowered copy index
// the original request.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The value of a request header (name in lower case), trimmed; empty if absent.
std::string HeaderValue(const std::string& request, const std::string& name) {
  const std::string lower = Lower(request);
  // Requiring CRLF before the name keeps the request line from matching. For example, "\r\nrange:"
  // matches a "Range:" header line.
  const size_t at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  size_t start = at + 2 + name.size() + 1;
  const size_t end = request.find("\r\n", start);
  while (start < end && request[start] == ' ') ++start;
  return request.substr(start, end - start);
}

// Waits until the deadline; false when stop was asked or the client left.
bool WaitUntil(int client, Clock::time_point deadline, const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return true;
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, static_cast<int>(std::min<long long>(left, kPollStepMs))) > 0) {
      char scratch[256];
      // Input is read and thrown away; a recv of 0 or less means the peer closed or failed.
      if (::recv(client, scratch, sizeof(scratch), MSG_DONTWAIT) <= 0) return false;
    }
  }
  return false;
}

bool SendAll(int client, const char* data, size_t size, const std::stop_token& stop) {
  size_t sent = 0;
  while (sent < size) {
    if (stop.stop_requested()) return false;
    pollfd writable{client, POLLOUT, 0};
    const int ready = ::poll(&writable, 1, kPollStepMs);
    if (ready < 0) return false;
    // A timeout retries, so the stop request is checked every step.
    if (ready == 0) continue;
    if (writable.revents & (POLLERR | POLLHUP)) return false;
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and partial writes just advance sent.
    const ssize_t wrote = ::send(client, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (wrote <= 0) return false;
    sent += static_cast<size_t>(wrote);
  }
  return true;
}

std::string ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

CLocalHttpServer::CLocalHttpServer() {
  m_listen = ListenOnLoopback(&m_port);
  m_thread = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

// The accept thread stops first so no client entry is added while m_clients is cleared, and only
// then are client threads told to stop.
CLocalHttpServer::~CLocalHttpServer() {
  m_thread.request_stop();
  if (m_thread.joinable()) m_thread.join();
  m_stopClients.request_stop();
  m_clients.clear();  // joins every client thread
  ::close(m_listen);
}

void CLocalHttpServer::SetPage(const std::string& path, const std::string& body) {
  std::lock_guard lock(m_mutex);
  Page& page = m_pages[path];
  // The body is shared, so a copy held by Answer stays valid if SetPage replaces it mid-send.
  page.body = std::make_shared<const std::string>(body);
  page.etag = ETagOf(body);
}

void CLocalHttpServer::SetBehaviour(const std::string& path, const Behaviour& behaviour) {
  std::lock_guard lock(m_mutex);
  // operator[] creates the page if needed, so a behaviour can precede the body. Such a page has no
  // body and is answered as unknown unless it has a fixed status.
  m_pages[path].behaviour = behaviour;
}

std::string CLocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> CLocalHttpServer::RangeHeaders() const {
  std::lock_guard lock(m_mutex);
  return m_rangeHeaders;
}

std::string CLocalHttpServer::ETagOf(const std::string& body) {
  // Size plus the low 24 bits of the string hash. For example, "abc" gives "3-" followed by that
  // number, in quotes.
  return "\"" + std::to_string(body.size()) + "-" + std::to_string(std::hash<std::string>{}(body) & 0xffffffu) + "\"";
}

void CLocalHttpServer::ReapFinishedClients() {
  // Destroying an entry joins its jthread, which has set done and is finishing.
  m_clients.remove_if([](const Client& client) { return client.done.load(); });
}

void CLocalHttpServer::Serve(std::stop_token stop) {
  while (!stop.stop_requested()) {
    ReapFinishedClients();
    pollfd waiting{m_listen, POLLIN, 0};
    // The 50 ms timeout lets the loop see a stop request.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept(m_listen, nullptr, nullptr);
    if (client < 0) continue;
    ++m_requests;
    // A std::list keeps the entry reference held by the thread valid while others are added or
    // removed.
    Client& entry = m_clients.emplace_back();
    entry.thread = std::jthread([this, client, &entry, clientStop = m_stopClients.get_token()] {
      // m_stall is read once per connection, at accept time.
      if (m_stall)
        WaitUntil(client, Clock::time_point::max(), clientStop);  // held open, never answered
      else
        Answer(client, clientStop);
      ::close(client);
      // done is set after close, so a reaped entry holds no open socket.
      entry.done = true;
    });
  }
}

void CLocalHttpServer::Answer(int client, std::stop_token stop) {
  std::string request;
  char buffer[2048];
  // Reads until the blank line ending the head. Two seconds of silence or a closed peer ends the
  // connection unanswered.
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, 2000) <= 0) return;
    const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<size_t>(got));
  }
  // The path is the second token of the request line; "GET /a HTTP/1.1" gives "/a".
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  const std::string range = HeaderValue(request, "range");
  const std::string ifRange = HeaderValue(request, "if-range");
  Page page;
  {
    std::lock_guard lock(m_mutex);
    if (!range.empty()) m_rangeHeaders.push_back("Range: " + range);
    auto found = m_pages.find(path);
    // The page is copied so the rest runs without the lock.
    if (found != m_pages.end()) page = found->second;
  }
  const bool known = page.body != nullptr;
  // An unknown path gets an empty body and that body's ETag.
  if (!known) {
    page.body = std::make_shared<const std::string>();
    page.etag = ETagOf(*page.body);
  }
  const std::string& body = *page.body;
  const Behaviour& behaviour = page.behaviour;
  const std::string& etag = page.etag;

  // What to send: [first, end) of the body under this status.
  int status = 200;
  std::uint64_t first = 0;
  std::uint64_t end = body.size();
  std::uint64_t declared = body.size();
  std::string extra;
  // A fixed status ignores ranges and declared lengths and sends the whole body.
  if (behaviour.status != 0) {
    status = behaviour.status;
  } else if (!known) {
    status = 404;
  } else {
    const bool validatorMatches = ifRange.empty() || ifRange == etag || ifRange == kLastModified;
    std::uint64_t rangeStart = 0;
    // Only the open-ended "bytes=N-" form counts: "bytes=100-" gives 100, while "bytes=0-99" is
    // answered whole.
    const bool wantsRange = behaviour.ranges && validatorMatches && range.rfind("bytes=", 0) == 0 &&
                            range.back() == '-' &&
                            std::from_chars(range.data() + 6, range.data() + range.size() - 1, rangeStart).ec ==
                                std::errc();
    if (wantsRange && rangeStart >= body.size()) {
      status = 416;
      end = 0;
      declared = 0;
      extra = "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n";
    } else if (wantsRange) {
      status = 206;
      // Moved back by rangeStartsEarlier and clamped at 0. For example, a 1000-byte body asked
      // from 500 with 100 gives bytes 400-999/1000 and a length of 600.
      first = rangeStart - std::min(rangeStart, behaviour.rangeStartsEarlier);
      declared = end - first;
      extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(body.size() - 1) + "/" +
              std::to_string(body.size()) + "\r\n";
    } else if (behaviour.declaredLength) {
      declared = *behaviour.declaredLength;
      // A longer declared length leaves end at the body size, so fewer bytes arrive than declared.
      if (!behaviour.bodyPastDeclared) end = std::min<std::uint64_t>(end, declared);
    }
  }
  if (behaviour.ranges) extra += "Accept-Ranges: bytes\r\n";
  // Endless applies only to a nonempty 200 answer; the body repeats until a send fails or a stop
  // is requested.
  const bool endless = behaviour.endless && status == 200 && !body.empty();
  const std::string length = endless ? "" : "Content-Length: " + std::to_string(declared) + "\r\n";
  const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) +
                           "\r\nContent-Type: text/html\r\n" + length + "ETag: " + etag +
                           "\r\nLast-Modified: " + kLastModified + "\r\n" + extra + "Connection: close\r\n\r\n";
  if (!SendAll(client, head.data(), head.size(), stop)) return;
  if (endless) {
    while (SendAll(client, body.data(), body.size(), stop)) {
    }
    return;
  }

  // The body, paced and cut where the behaviour says.
  const auto began = Clock::now();
  // About 20 ms of data per send when paced; 1000 B/s gives 20-byte pieces.
  const std::uint64_t piece = behaviour.bytesPerSecond > 0
                                  ? std::max<std::uint64_t>(1, behaviour.bytesPerSecond / 50)
                                  : 64 * 1024;
  std::uint64_t at = first;
  while (at < end) {
    // The at > first test means a cut at the starting byte does not apply, so a resume from there
    // is served.
    if (behaviour.dropAt && at == *behaviour.dropAt && at > first) return;
    if (behaviour.stallAt && at == *behaviour.stallAt && at > first) {
      WaitUntil(client, Clock::time_point::max(), stop);
      return;
    }
    std::uint64_t stopAt = std::min(end, at + piece);
    // Pieces end at a pending cut so at lands exactly on it.
    for (const auto& cut : {behaviour.dropAt, behaviour.stallAt})
      if (cut && *cut > at) stopAt = std::min(stopAt, *cut);
    if (behaviour.bytesPerSecond > 0) {
      // Due time comes from bytes already sent: 500 bytes at 1000 B/s is 0.5 s after began.
      const auto due = began + std::chrono::microseconds((at - first) * 1000000 / behaviour.bytesPerSecond);
      if (!WaitUntil(client, due, stop)) return;
    }
    if (!SendAll(client, body.data() + at, stopAt - at, stop)) return;
    at = stopAt;
  }
}

int UnusedLocalPort() {
  int port = 0;
  // Binding port 0 yields a port that was free at that moment.
  const int fd = ListenOnLoopback(&port);
  ::close(fd);  // nothing listens there any more
  return port;
}
