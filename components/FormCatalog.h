// Every window that has a translation registers here, with the archive
// sections it applies and a way to make it for the French dump and the check
// of the translation sources (data/translations/, dumpforms). In the form's
// .cpp:
//   static const components::FormRegistration registration{
//       {"Main.US"}, [] { return std::make_unique<TMainForm>(); }};
// The factory must make the window without showing it and without touching
// files, the network or the settings.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace components {

struct FormEntry {
  std::vector<std::string> sections;  // the first names the dump file
  std::function<std::unique_ptr<QWidget>()> make;
};

const std::vector<FormEntry>& RegisteredForms();
// The entry applying that section (case ignored), nullptr when none.
const FormEntry* FormForSection(std::string_view section);

struct FormRegistration {
  FormRegistration(std::vector<std::string> sections, std::function<std::unique_ptr<QWidget>()> make);
};

}  // namespace components
