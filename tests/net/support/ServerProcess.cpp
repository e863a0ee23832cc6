/*
 * Gives a server script its own temporary folder, starts it with Python and learns its port from
 * the first line it prints. Input files go in through Write before the script needs them, and Read
 * fetches what it left there. The destructor kills a server that still runs before deleting the
 * folder.
 */
#include "net/support/ServerProcess.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/support/PracticeServer.h"

namespace nettest {

ServerProcess::ServerProcess() {
  char pattern[] = "/tmp/dicebrook-server-XXXXXX";
  if (::mkdtemp(pattern)) dir_ = pattern;
}

ServerProcess::~ServerProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
  }
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::string ServerProcess::Write(const std::string& name, const std::string& bytes) {
  const std::string path = Path(name);
  // Creates missing parents, so a name may contain subfolders, as in "a/b.json".
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ServerProcess::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

bool ServerProcess::Start(const std::string& script, const QStringList& args, const std::string& portKey) {
  const char* python = std::getenv("PYTHON");
  const char* source = std::getenv("DICEBROOK_SOURCE_DIR");
  QStringList all{QString::fromStdString(std::string(source ? source : ".") + "/tests/server/" + script)};
  all << args;
  process_.start(python && *python ? python : "/usr/bin/python3", all);
  if (!process_.waitForStarted(testsupport::kPatienceMs)) return false;
  std::string line;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kPatienceMs);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    process_.waitForReadyRead(200);
    line += process_.readAllStandardOutput().toStdString();
  }
  // The key is matched with its quotes and colon: "game" finds 5000 in {"game": 5000}. Without a
  // match port_ stays 0 and Start returns false.
  const std::string key = "\"" + portKey + "\":";
  const std::size_t at = line.find(key);
  if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + key.size());
  return port_ > 0;
}

int ServerProcess::Finish(int timeoutMs) {
  WaitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
  // A server that is still running is left alone here; the destructor ends it.
  if (process_.state() != QProcess::NotRunning) return -1;
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

}  // namespace nettest
