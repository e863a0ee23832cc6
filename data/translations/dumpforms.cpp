// dumpforms dump <folder>: writes the French texts of every window that has
// a translation, one readable file per window named after its first section
// (<folder>/Main.US.txt), to start or update its translations from.
// dumpforms check <translations folder>: every source under en/, es/ and
// common/ must name a section some window applies, and only components,
// properties, items and sections that window has. Lists each stale line and
// fails when there is one.
#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "components/FormCatalog.h"
#include "components/Translate.h"
#include "components/TranslationText.h"

namespace fs = std::filesystem;

namespace {

int Dump(const fs::path& folder) {
  fs::create_directories(folder);
  for (const components::FormEntry& entry : components::RegisteredForms()) {
    const std::unique_ptr<QWidget> form = entry.make();
    std::ofstream out(folder / (entry.sections.front() + ".txt"), std::ios::binary | std::ios::trunc);
    out << "# French texts of " << components::ComponentClassName(form.get()) << "\n";
    for (const std::string& line : components::FormTexts(form.get())) out << components::ReadableLine(line) << "\n";
  }
  std::cout << components::RegisteredForms().size() << " windows written to " << folder.string() << "\n";
  return 0;
}

int Check(const fs::path& root) {
  int problems = 0;
  for (const char* language : {"en", "es", "common"}) {
    if (!fs::is_directory(root / language)) continue;
    for (const auto& file : fs::directory_iterator(root / language)) {
      if (file.path().extension() != ".txt") continue;
      const std::string where = (fs::path(language) / file.path().filename()).string();
      const components::FormEntry* entry = components::FormForSection(file.path().stem().string());
      if (!entry) {
        std::cout << where << ": no window applies section " << file.path().stem().string() << "\n";
        ++problems;
        continue;
      }
      std::ifstream in(file.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::vector<std::string> lines;
      for (const std::string& readable : components::ReadableLines(text.str())) {
        try {
          lines.push_back(components::LineFromReadable(readable));
        } catch (const std::exception& e) {
          std::cout << where << ": " << e.what() << ": " << readable << "\n";
          ++problems;
        }
      }
      const std::unique_ptr<QWidget> form = entry->make();
      for (const std::string& problem : components::CheckTranslation(form.get(), lines)) {
        std::cout << where << ": " << components::ReadableLine(problem) << "\n";
        ++problems;
      }
    }
  }
  std::cout << (problems ? "stale translation lines: " + std::to_string(problems) : std::string("translations current"))
            << "\n";
  return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "dump") return Dump(argv[2]);
  if (mode == "check") return Check(argv[2]);
  std::cerr << "usage: dumpforms dump <folder> | dumpforms check <translations folder>\n";
  return 2;
}
