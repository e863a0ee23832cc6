// One of the practice servers of tests/server/ run for a test: a folder of
// its own for its files, the script started with the test's Python, and the
// port it prints as one JSON line ({"game": port}, {"http": port}).
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

#include "support/Patience.h"

namespace nettest {

class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // A file of the server's folder, and its path.
  std::string Write(const std::string& name, const std::string& bytes);
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& name) const;

  // Runs tests/server/<script> with the arguments and waits for its port
  // line; false when it did not come.
  bool Start(const std::string& script, const QStringList& args, const std::string& portKey);
  int Port() const { return port_; }
  // Waits for the server to end by itself: its exit code, -1 when it did not.
  int Finish(int timeoutMs = testsupport::kPatienceMs);

 private:
  QProcess process_;
  std::string dir_;
  int port_ = 0;
};

// A text as a JSON string, for the servers' reply files.
inline std::string JsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

}  // namespace nettest
