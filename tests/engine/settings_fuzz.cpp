// The settings file is the user's to edit: any text loads as settings
// within their limits, and writing them back reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Settings.h"
#include "engine/Messages.h"
#include "engine/Scramble.h"
#include "platform/base/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::IniFile ini;
  ini.SetText(text);
  engine::LoadSettings(ini);
  namespace S = engine::Settings;
  if (S::ServerList.empty() || S::ServerList.size() > S::kServerListMax) std::abort();
  if (S::Net::Login.size() > 20 || S::Display::ResolutionN < 0 || S::Display::ResolutionN > 5) std::abort();
  for (const auto& e : S::ServerList) {
    if (e.Name.size() > 50 || e.Host.size() > 20 || e.Port < 1 || e.Port > 65535) std::abort();
  }
  platform::IniFile again;
  again.SetText(ini.Text());
  if (again.Text() != ini.Text()) std::abort();
  // A stored message record of any bytes decodes without reading past it.
  (void)engine::DecodeMessageRecord(text);
  (void)engine::Unscrambled(text, size % 2 == 0);
  return 0;
}
