/*
 * Collects the registered forms and finds one by section name; the first registered match wins.
 */
#include "components/FormCatalog.h"

#include <QString>

namespace components {
namespace {

// Built on first use, so that static registrations in other source files can run before this
// file's own initialisation.
std::vector<FormEntry>& Forms() {
  static std::vector<FormEntry> forms;
  return forms;
}

}  // namespace

const std::vector<FormEntry>& RegisteredForms() { return Forms(); }

// The pointer goes stale if a later registration makes the vector grow.
const FormEntry* FormForSection(std::string_view section) {
  const QString wanted = QString::fromLatin1(section.data(), static_cast<qsizetype>(section.size()));
  for (const FormEntry& entry : Forms())
    for (const std::string& name : entry.sections)
      if (QString::fromLatin1(name.c_str()).compare(wanted, Qt::CaseInsensitive) == 0) return &entry;
  return nullptr;
}

FormRegistration::FormRegistration(std::vector<std::string> sections, std::function<std::unique_ptr<QWidget>()> make) {
  Forms().push_back(FormEntry{std::move(sections), std::move(make)});
}

}  // namespace components
