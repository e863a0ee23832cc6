/*
 * Gives a window its English texts through a translator made for it; under any language but
 * English or Spanish it creates nothing and returns false.
 */
#include "lobby/WindowLanguage.h"

#include "components/Translate.h"
#include "engine/Folders.h"
#include "lobby/base/Preferences.h"

namespace lobby {

bool TranslateLobbyWindow(QWidget* window, const char* section) {
  if (Prefs.Language != kLanguageEnglish && Prefs.Language != kLanguageSpanish) return false;
  auto* translate = new components::TTranslate(window);
  translate->FileName = (engine::ProgramFolder / "US" / section).string();
  translate->setTest(1);
  return true;
}

}  // namespace lobby
