// mkarchive <archive> <folder>...: writes a translation archive from the
// readable sources <folder>/<section>.txt, sections in the order of the
// folders given and by name within each. Fails, naming the file and line, on
// a text that cannot go into an archive.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "components/Archive.h"
#include "components/TranslationText.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: mkarchive <archive> <folder>...\n";
    return 2;
  }
  std::vector<components::ArchiveSection> sections;
  try {
    for (int a = 2; a < argc; ++a) {
      if (!fs::is_directory(argv[a])) {
        std::cerr << "mkarchive: no folder " << argv[a] << ", left out\n";
        continue;
      }
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(argv[a]))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        components::ArchiveSection section{file.stem().string(), {}};
        for (const std::string& readable : components::ReadableLines(text.str())) {
          try {
            section.lines.push_back(components::LineFromReadable(readable));
          } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ": line \"" + readable + "\": " + e.what());
          }
        }
        sections.push_back(std::move(section));
      }
    }
    const std::string archive = components::WriteArchive(sections);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "mkarchive: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
