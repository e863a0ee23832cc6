/*
 * Builds a scenario as JSON text, runs a Python server process on it and hands back what that
 * server received. Each step method appends one JSON object to steps_, and Json joins them into
 * the script that the PracticeServer constructor writes to a new temporary folder. The constructor
 * then starts the process and blocks until a line with the port arrives or time runs out. Finish
 * waits for the process to exit, after which Received decodes the transcript; both must come
 * before the destructor, which deletes the files. WaitUntil runs a Qt event loop, so the test's
 * own sockets stay served.
 */
#include "net/support/PracticeServer.h"
#include "support/Patience.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

std::string JsonBytes(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    }
  }
  return out + "\"";
}

Script& Script::Accept() {
  steps_.push_back(R"({"op":"accept"})");
  return *this;
}

// Timeouts are written in seconds, while the delays and sleeps of the other steps are in
// milliseconds.
Script& Script::Expect(const std::string& bytes, double timeoutSeconds) {
  steps_.push_back(R"({"op":"expect","data":)" + JsonBytes(bytes) + R"(,"timeout":)" + std::to_string(timeoutSeconds) + "}");
  return *this;
}

Script& Script::ExpectEof(const std::string& bytesFirst, double timeoutSeconds) {
  steps_.push_back(R"({"op":"expect_eof","data":)" + JsonBytes(bytesFirst) + R"(,"timeout":)" +
                   std::to_string(timeoutSeconds) + "}");
  return *this;
}

Script& Script::Send(const std::string& bytes, int chunk, int delayMs) {
  std::string step = R"({"op":"send","data":)" + JsonBytes(bytes);
  // With chunk 0 the key is left out of the step altogether; it is not sent as 0.
  if (chunk > 0) step += R"(,"chunk":)" + std::to_string(chunk);
  step += R"(,"delay_ms":)" + std::to_string(delayMs) + "}";
  steps_.push_back(step);
  return *this;
}

Script& Script::SendChunks(const std::string& bytes, const std::vector<int>& sizes, int delayMs) {
  std::string list;
  for (int size : sizes) list += (list.empty() ? "" : ",") + std::to_string(size);
  steps_.push_back(R"({"op":"send","data":)" + JsonBytes(bytes) + R"(,"chunks":[)" + list + R"(],"delay_ms":)" +
                   std::to_string(delayMs) + "}");
  return *this;
}

Script& Script::Sleep(int ms) {
  steps_.push_back(R"({"op":"sleep","ms":)" + std::to_string(ms) + "}");
  return *this;
}

Script& Script::Close() {
  steps_.push_back(R"({"op":"close"})");
  return *this;
}

Script& Script::Reset() {
  steps_.push_back(R"({"op":"reset"})");
  return *this;
}

Script& Script::Repeat(int times, const Script& inner) {
  std::string list = inner.Json();
  // inner.Json() is {"steps":[...]}: keep the list.
  list = list.substr(list.find('['));
  // Cuts the brace that closed the outer object: [{"op":"close"}]} becomes [{"op":"close"}].
  list.pop_back();
  steps_.push_back(R"({"op":"repeat","times":)" + std::to_string(times) + R"(,"steps":)" + list + "}");
  return *this;
}

std::string Script::Json() const {
  std::string out = R"({"steps":[)";
  for (std::size_t i = 0; i < steps_.size(); ++i) out += (i ? "," : "") + steps_[i];
  return out + "]}";
}

PracticeServer::PracticeServer(const Script& script, int rcvbuf) {
  // mkdtemp overwrites the X characters in place, so this must be a writable array. If it fails,
  // dir_ stays empty, port_ stays 0 and no process is started.
  char pattern[] = "/tmp/dicebrook-server-XXXXXX";
  if (!::mkdtemp(pattern)) return;
  dir_ = pattern;
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the server starts.
  std::ofstream(dir_ + "/script.json") << script.Json();
  const char* python = std::getenv("PYTHON");
  const char* source = std::getenv("DICEBROOK_SOURCE_DIR");
  QString program = python && *python ? python : "/usr/bin/python3";
  QStringList args{QString::fromStdString(std::string(source ? source : ".") + "/tests/server/practice_server.py"),
                   "--script", QString::fromStdString(dir_ + "/script.json"), "--transcript",
                   QString::fromStdString(dir_ + "/transcript.json"), "--max-seconds", testsupport::kServerSeconds};
  if (rcvbuf > 0) args << "--rcvbuf" << QString::number(rcvbuf);
  process_.start(program, args);
  if (!process_.waitForStarted(testsupport::kPatienceMs)) return;
  std::string line;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(testsupport::kPatienceMs);
  // The line may arrive in pieces, so output is collected until a newline; waits of at most 200 ms
  // let the deadline be checked in between.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    process_.waitForReadyRead(200);
    line += process_.readAllStandardOutput().toStdString();
  }
  const std::size_t at = line.find("\"port\":");
  // 7 is the length of "port": with its quotes and colon. For {"port": 40123} atoi skips the space
  // and stops at the brace, giving 40123.
  if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 7);
}

PracticeServer::~PracticeServer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
  }
  // The folder can only be removed once it is empty, so both files go first; a transcript that was
  // never written does no harm.
  if (!dir_.empty()) {
    std::remove((dir_ + "/script.json").c_str());
    std::remove((dir_ + "/transcript.json").c_str());
    ::rmdir(dir_.c_str());
  }
}

int PracticeServer::Finish(int timeoutMs) {
  // The event loop keeps running meanwhile: the client under test still
  // answers its sockets.
  WaitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
    errors_ += "practice server did not finish in time\n";
    return -1;
  }
  // Reading drains the process's buffer, so the text is added to errors_ to be there for a later
  // call of Errors.
  errors_ += process_.readAllStandardError().toStdString();
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string PracticeServer::Errors() {
  errors_ += process_.readAllStandardError().toStdString();
  return errors_;
}

std::vector<std::string> PracticeServer::Received() {
  std::ifstream in(dir_ + "/transcript.json");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  std::vector<std::string> out;
  std::size_t at = text.find('[');
  while (at != std::string::npos) {
    // Each quoted string is one connection's bytes as hex pairs: ["4869",""] gives "Hi" and an
    // empty string. A missing file has no bracket and gives an empty list.
    const std::size_t open = text.find('"', at + 1);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('"', open + 1);
    std::string bytes;
    for (std::size_t i = open + 1; i + 1 < close; i += 2) bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    out.push_back(bytes);
    at = close;
  }
  return out;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The condition is tested before the clock, so one that became true during the last 10 ms slice
  // still counts, and one that already holds returns without running the loop.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

int UnusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port asks the kernel to pick a free one at bind; getsockname then tells which it
  // was.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  socklen_t len = sizeof sa;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  ::close(fd);
  return ntohs(sa.sin_port);
}

int OpenSocketCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(dir)) {
      char target[64] = {};
      const std::string path = std::string("/proc/self/fd/") + entry->d_name;
      // Socket descriptors link to names such as "socket:[12345]". readlink adds no terminator, so
      // the last byte of the zeroed buffer is kept free for it.
      if (::readlink(path.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("socket:", 0) == 0) ++count;
    }
    ::closedir(dir);
  }
  return count;
}

}  // namespace nettest
