/*
 * Runs a loopback server on a thread of its own, so that a test sees what a client really sent
 * over a socket. Serve takes one connection at a time and gives it to Handle, which reads a single
 * request, records it, and answers by the mode in force. The test thread sets the mode and reads
 * the records meanwhile, so shared state is either atomic or guarded by one mutex. Requests arrive
 * at their own pace, so a test waits with WaitFor before it checks.
 */
#pragma once
// A small HTTP collector on 127.0.0.1 for the analytics tests: it records every POST body and
// answers as the test says (accept, refuse, talk garbage, or say nothing).
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PlatformTest {

class TestCollector {
public:
  enum class Mode { Accept, Refuse, Garbage, Silent };

  TestCollector() {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so collectors can run side by side; getsockname
    // then reads the chosen port back for Url.
    address.sin_port = 0;
    ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(_listener, 16);
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once.
    _thread = std::thread([this] { Serve(); });
  }

  ~TestCollector() {
    _stop = true;
    // Joined before the listener is closed, so the thread never polls a closed descriptor. An idle
    // thread sees the flag within 50 ms; one waiting for request data can take up to 2 s.
    _thread.join();
    ::close(_listener);
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/events"; }
  void SetMode(Mode mode) { _mode = mode; }
  // Answers 400 to any batch holding an event of this name (a collector that refuses it for good).
  void RefuseEventsNamed(const std::string& name) {
    std::lock_guard lock(_mutex);
    // An empty name switches this refusal off.
    _refusedName = name;
  }
  int Requests() const { return _requests; }

  // Every event of every accepted request, in arrival order.
  std::vector<nlohmann::json> AcceptedEvents() const {
    std::lock_guard lock(_mutex);
    return _accepted;
  }
  // Every request body, accepted or not.
  std::vector<std::string> Bodies() const {
    std::lock_guard lock(_mutex);
    return _bodies;
  }

  // Waits until `predicate` holds or `seconds` pass.
  template <class Predicate> static bool WaitFor(Predicate predicate, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // wait of zero.
    while (!predicate()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

private:
  void Serve() {
    while (!_stop) {
      pollfd p{_listener, POLLIN, 0};
      // The short timeout lets the loop look at the stop flag when no client comes.
      if (::poll(&p, 1, 50) <= 0) continue;
      const int client = ::accept(_listener, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
      ::close(client);
    }
  }

  // Appends what one read brings, at most 8192 bytes. False means 2 s of silence, a closed
  // connection or an error, and Handle then drops the request unrecorded.
  static bool ReadSome(int fd, std::string& data) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return false;
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
    return true;
  }

  void Handle(int client) {
    std::string data;
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
      if (!ReadSome(client, data)) return;
    size_t length = 0;
    const size_t at = data.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". The check against headerEnd keeps the same words
    // inside a body from counting; without the header the body is taken as empty.
    if (at != std::string::npos && at < headerEnd) length = std::stoul(data.substr(at + 16));
    // The 4 is the blank line, "\r\n\r\n", that ends the headers.
    while (data.size() < headerEnd + 4 + length)
      if (!ReadSome(client, data)) return;
    const std::string body = data.substr(headerEnd + 4, length);
    ++_requests;
    // Read once, so a change of mode halfway cannot split the handling of one request.
    Mode mode = _mode;
    bool badRequest = false;
    {
      std::lock_guard lock(_mutex);
      _bodies.push_back(body);
      if (!_refusedName.empty()) {
        // With exceptions off, a body that is not JSON gives a discarded value and does not end
        // the thread.
        auto doc = nlohmann::json::parse(body, nullptr, false);
        if (!doc.is_discarded() && doc.contains("events"))
          for (const auto& e : doc["events"])
            if (e.value("name", std::string()) == _refusedName) badRequest = true;
      }
      // Stored before the answer is written, so the events are already there when the client sees
      // the 200. One refused name keeps the whole batch out.
      if (mode == Mode::Accept && !badRequest) {
        auto doc = nlohmann::json::parse(body, nullptr, false);
        if (!doc.is_discarded() && doc.contains("events"))
          for (const auto& e : doc["events"]) _accepted.push_back(e);
      }
    }
    std::string answer;
    // Comes before the switch, so a refused name gets its 400 in any mode.
    if (badRequest) {
      answer = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      [[maybe_unused]] const ssize_t sent = ::write(client, answer.data(), answer.size());
      return;
    }
    switch (mode) {
    case Mode::Accept:
      answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      break;
    case Mode::Refuse:
      answer = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      break;
    case Mode::Garbage:
      answer = "this is not HTTP at all\r\n\r\n";
      break;
    case Mode::Silent:
      // Says nothing until the client gives up (or the collector stops).
      for (int i = 0; i < 300 && !_stop; ++i) {
        // Up to 300 waits of 10 ms, about 3 s in all. A read of 0 or less means that the client
        // has gone.
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
          char c;
          if (::read(client, &c, 1) <= 0) break;
        }
      }
      return;
    }
    [[maybe_unused]] const ssize_t written = ::write(client, answer.data(), answer.size());
  }

  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<Mode> _mode{Mode::Accept};
  std::atomic<int> _requests{0};
  // Guards _bodies, _accepted and _refusedName; mutable so that the const getters can lock it.
  mutable std::mutex _mutex;
  std::vector<std::string> _bodies;
  std::vector<nlohmann::json> _accepted;
  std::string _refusedName;
  std::thread _thread;
};

} // namespace PlatformTest
