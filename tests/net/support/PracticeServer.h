// Runs the practice server (tests/server/practice_server.py) on a script for
// one test, and waits on the event loop with a bound.
#pragma once

#include <QProcess>

#include <functional>
#include <string>
#include <vector>

#include "support/Patience.h"

namespace nettest {

// A scenario of the practice server, built step by step. Texts are bytes.
class Script {
 public:
  Script& Accept();
  Script& Expect(const std::string& bytes, double timeoutSeconds = 10);
  Script& ExpectEof(const std::string& bytesFirst = {}, double timeoutSeconds = 10);
  // chunk > 0 splits the text in pieces of that size, delayMs between them.
  Script& Send(const std::string& bytes, int chunk = 0, int delayMs = 0);
  Script& SendChunks(const std::string& bytes, const std::vector<int>& sizes, int delayMs = 0);
  Script& Sleep(int ms);
  Script& Close();
  Script& Reset();
  Script& Repeat(int times, const Script& inner);
  std::string Json() const;

 private:
  std::vector<std::string> steps_;
};

class PracticeServer {
 public:
  // rcvbuf > 0 gives accepted connections a small receive buffer.
  explicit PracticeServer(const Script& script, int rcvbuf = 0);
  ~PracticeServer();
  // 0 when the server did not start.
  int Port() const { return port_; }
  // Waits for the scenario to end: 0 when every step passed.
  int Finish(int timeoutMs = testsupport::kPatienceMs);
  // The server's report of a failed step.
  std::string Errors();
  // What each connection sent to the server (after Finish).
  std::vector<std::string> Received();

 private:
  QProcess process_;
  std::string dir_;
  std::string errors_;
  int port_ = 0;
};

// Runs the event loop until `done` holds or the time is up; returns `done`.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = testsupport::kPatienceMs);
// Runs the event loop for a while (to see that nothing more comes).
void RunLoopFor(int ms);

// The bytes of a JSON string holding Windows-1252 bytes as characters.
std::string JsonBytes(const std::string& bytes);
// A loopback port that nothing listens on.
int UnusedPort();
// Sockets the test process holds open.
int OpenSocketCount();

}  // namespace nettest
