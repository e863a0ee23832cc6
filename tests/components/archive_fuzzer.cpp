// Any bytes as a translation archive: reading a section never fails badly.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "components/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream archive(std::string(reinterpret_cast<const char*>(data), size));
  components::ReadArchiveSection(archive, "Main.US");
  return 0;
}
