#pragma once
// A small HTTP server on 127.0.0.1 for tests of the suite's web reads. It
// answers every request with the body set for its path (404 otherwise), or, in
// stall mode, accepts and never answers.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class CLocalHttpServer {
 public:
  CLocalHttpServer();
  ~CLocalHttpServer();
  CLocalHttpServer(const CLocalHttpServer&) = delete;
  CLocalHttpServer& operator=(const CLocalHttpServer&) = delete;

  void SetPage(const std::string& path, const std::string& body);
  void SetStall(bool stall) { m_stall = stall; }
  // Sends bodies at this many bytes a second, paced on the steady clock (0:
  // at once, the default). A throttled answer ends early when the server
  // stops.
  void SetBytesPerSecond(size_t rate) { m_bytesPerSecond = rate; }

  int Port() const { return m_port; }
  std::string Url(const std::string& path = "/") const;
  int Requests() const { return m_requests; }

 private:
  void Serve(std::stop_token stop);
  void Answer(int client, const std::stop_token& stop);

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stall{false};
  std::atomic<size_t> m_bytesPerSecond{0};
  std::atomic<int> m_requests{0};
  std::mutex m_mutex;
  std::map<std::string, std::string> m_pages;
  std::jthread m_thread;
};

// A loopback port with nothing listening on it.
int UnusedLocalPort();
