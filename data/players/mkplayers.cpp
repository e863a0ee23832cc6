// Writes DATA/Players.dat, the computer-player profiles, from its readable
// source.
//
//   mkplayers <players.txt> <Players.dat>
//
// One profile a line: "name | R1 R2 ... R9 | show thinking | doublets"
// (UTF-8; "#" starts a comment line). Names keep at most 19 characters; the
// key offset of record k is k mod 10, so the output is the same every build.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/PlayerFiles.h"
#include "platform/base/Cp1252.h"

namespace {

int Fail(const std::string& where, const std::string& what) {
  std::cerr << where << ": " << what << "\n";
  return 1;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("mkplayers", "usage: mkplayers <players.txt> <Players.dat>");
  std::ifstream in(argv[1]);
  if (!in) return Fail(argv[1], "cannot read");
  std::string bytes;
  std::string line;
  int count = 0;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    const std::string where = std::string(argv[1]) + ":" + std::to_string(lineNo);
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string f; std::getline(ss, f, '|');) fields.push_back(Trim(f));
    if (fields.size() != 4) return Fail(where, "expected name | R1..R9 | show thinking | doublets");
    engine::ComputerPlayerRecord p;
    p.Name = platform::Utf8ToCp1252(fields[0]);
    if (p.Name.empty() || p.Name.size() > engine::kStoredNameMax)
      return Fail(where, "a name has 1 to 19 characters");
    std::stringstream reals(fields[1]);
    for (double& r : p.R) {
      if (!(reals >> r)) return Fail(where, "nine style values expected");
    }
    p.ShowThinking = fields[2] == "1";
    p.IncludeDoublets = fields[3] == "1";
    const engine::ProfileBytes record = engine::EncodeComputerPlayerRecord(p, count % 10);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    ++count;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << bytes;
  if (!out.flush()) return Fail(argv[2], "cannot write");
  return 0;
}
