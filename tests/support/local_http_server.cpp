#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

int ListenOnLoopback(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0)
    throw std::runtime_error("bind failed");
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

CLocalHttpServer::CLocalHttpServer() {
  m_listen = ListenOnLoopback(&m_port);
  m_thread = std::jthread([this](std::stop_token stop) { Serve(stop); });
}

CLocalHttpServer::~CLocalHttpServer() {
  m_thread.request_stop();
  if (m_thread.joinable()) m_thread.join();
  ::close(m_listen);
}

void CLocalHttpServer::SetPage(const std::string& path, const std::string& body) {
  std::lock_guard lock(m_mutex);
  m_pages[path] = body;
}

std::string CLocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void CLocalHttpServer::Serve(std::stop_token stop) {
  std::vector<int> stalled;
  while (!stop.stop_requested()) {
    pollfd waiting{m_listen, POLLIN, 0};
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int client = ::accept(m_listen, nullptr, nullptr);
    if (client < 0) continue;
    ++m_requests;
    if (m_stall) {
      stalled.push_back(client);  // held open, never answered
      continue;
    }
    Answer(client, stop);
    ::close(client);
  }
  for (int client : stalled) ::close(client);
}

void CLocalHttpServer::Answer(int client, const std::stop_token& stop) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos) {
    pollfd readable{client, POLLIN, 0};
    if (::poll(&readable, 1, 2000) <= 0) return;
    const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
    if (got <= 0) return;
    request.append(buffer, static_cast<size_t>(got));
  }
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  std::string body;
  bool found;
  {
    std::lock_guard lock(m_mutex);
    auto page = m_pages.find(path);
    found = page != m_pages.end();
    if (found) body = page->second;
  }
  const std::string head = std::string(found ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                           "\r\nContent-Type: text/html\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  const std::string response = head + body;
  // Throttled: a slice every 50 ms, each due at its time from the start.
  const size_t rate = m_bytesPerSecond;
  const size_t slice = rate == 0 ? response.size() : std::max<size_t>(1, rate / 20);
  const auto begin = std::chrono::steady_clock::now();
  size_t sent = 0;
  for (int slot = 0; sent < response.size() && !stop.stop_requested(); ++slot) {
    if (rate != 0) std::this_thread::sleep_until(begin + std::chrono::milliseconds(50) * slot);
    const size_t end = std::min(response.size(), sent + slice);
    while (sent < end) {
      const ssize_t wrote = ::send(client, response.data() + sent, end - sent, MSG_NOSIGNAL);
      if (wrote <= 0) return;
      sent += static_cast<size_t>(wrote);
    }
  }
}

int UnusedLocalPort() {
  int port = 0;
  const int fd = ListenOnLoopback(&port);
  ::close(fd);  // nothing listens there any more
  return port;
}
