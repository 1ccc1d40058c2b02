#pragma once
// A small HTTP server on 127.0.0.1 for tests of the suite's web reads. It
// answers every request with the body set for its path (404 otherwise), each
// client on its own thread. A path can be given a behaviour: a rate, a stall
// or a drop at a byte of the body, a wrong declared length (or a body past
// it), an endless body, byte ranges on or off, a fixed status. In stall mode
// it accepts and never answers.
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class CLocalHttpServer {
 public:
  struct Behaviour {
    // Body bytes a second; 0 sends as fast as the client reads.
    std::uint64_t bytesPerSecond = 0;
    // At this byte of the body (an offset in the whole body, so a resume that
    // starts there passes) the server goes quiet and holds the connection
    // open, or closes it.
    std::optional<std::uint64_t> stallAt;
    std::optional<std::uint64_t> dropAt;
    // Content-Length declared in a whole (non-range) answer instead of the
    // body's size; a shorter one ends the body there unless bodyPastDeclared.
    std::optional<std::uint64_t> declaredLength;
    // A lying server: the whole body follows a shorter declared length.
    bool bodyPastDeclared = false;
    // No Content-Length: the body is sent again and again until the client
    // leaves (a whole answer only).
    bool endless = false;
    // "Range: bytes=N-" answered with 206 and Content-Range (If-Range must
    // match the ETag or Last-Modified, else the whole body comes with 200).
    bool ranges = true;
    // A faulty server: its 206 answers start this many bytes before the
    // asked start.
    std::uint64_t rangeStartsEarlier = 0;
    // Answers with this status and the page's body (0: 200 or 206).
    int status = 0;
  };

  CLocalHttpServer();
  ~CLocalHttpServer();
  CLocalHttpServer(const CLocalHttpServer&) = delete;
  CLocalHttpServer& operator=(const CLocalHttpServer&) = delete;

  void SetPage(const std::string& path, const std::string& body);
  void SetBehaviour(const std::string& path, const Behaviour& behaviour);
  void SetStall(bool stall) { m_stall = stall; }

  int Port() const { return m_port; }
  std::string Url(const std::string& path = "/") const;
  int Requests() const { return m_requests; }
  // Every "Range: ..." request header received, in order, as "Range: bytes=N-".
  std::vector<std::string> RangeHeaders() const;

  // The validators every page is served with.
  static std::string ETagOf(const std::string& body);
  static constexpr const char* kLastModified = "Sat, 01 Jan 2005 00:00:00 GMT";

 private:
  struct Client {
    std::jthread thread;
    std::atomic<bool> done{false};
  };
  struct Page {
    std::shared_ptr<const std::string> body;
    std::string etag;  // ETagOf(*body), worked out once when the body is set
    Behaviour behaviour;
  };

  void Serve(std::stop_token stop);
  void Answer(int client, std::stop_token stop);
  void ReapFinishedClients();

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stall{false};
  std::atomic<int> m_requests{0};
  mutable std::mutex m_mutex;
  std::map<std::string, Page> m_pages;
  std::vector<std::string> m_rangeHeaders;
  std::stop_source m_stopClients;
  std::list<Client> m_clients;  // only touched by the accept thread and the destructor
  std::jthread m_thread;
};

// A loopback port with nothing listening on it.
int UnusedLocalPort();
