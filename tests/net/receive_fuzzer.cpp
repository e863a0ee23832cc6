// Fuzzes the receive path: any bytes, cut into reads of any sizes, give the
// same messages as a plain split of the stream at "|", within the limits,
// whatever the read boundaries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/ServerProtocol.h"

namespace {

struct Result {
  std::vector<std::string> control;
  std::vector<std::string> game;
  std::uint64_t dropped = 0;
  bool operator==(const Result&) const = default;
};

// Runs the real receive code over the stream. Its state is global and this runs twice per input,
// so queues and drop counter are reset first.
Result Feed(std::string_view stream, const std::vector<std::size_t>& sizes) {
  net::NetInitialization();
  net::DroppedServerMessages = 0;
  Result result;
  net::QueueOps.TickCount = [] { return std::int64_t{0}; };
  net::QueueOps.DispatchServerMessage = [&result](const std::string& m) { result.control.push_back(m); };
  std::size_t next = 0;
  while (!stream.empty()) {
    // The sizes repeat in a cycle: {3, 5} cuts 10 bytes into 3, 5 and 2. No sizes means one single
    // read.
    std::size_t n = sizes.empty() ? stream.size() : sizes[next++ % sizes.size()];
    n = std::min(n, stream.size());
    net::ReceiveServerData(stream.substr(0, n));
    stream.remove_prefix(n);
    // An unfinished message must not grow past the limit, however long the stream goes without a
    // bar.
    if (net::PendingReceiveText.size() > net::kGameMessageMax) std::abort();
  }
  for (std::size_t i = 0; i < net::GameRing.Size(); ++i) result.game.push_back(net::GameRing[i]);
  result.dropped = net::DroppedServerMessages;
  return result;
}

Result Reference(std::string_view stream) {
  Result result;
  std::size_t bar;
  while ((bar = stream.find('|')) != std::string_view::npos) {
    std::string_view message = stream.substr(0, bar);
    stream.remove_prefix(bar + 1);
    if (message.empty()) continue;
    if (message[0] == '#') {
      // The "#" is removed before the cut, while a ">" message keeps its mark and counts it in the
      // length.
      result.control.emplace_back(message.substr(1, net::kControlEntryMax));
    } else if (message[0] == '>') {
      result.control.emplace_back(message.substr(0, net::kControlEntryMax));
    } else if (message.size() > net::kGameMessageMax || result.game.size() == net::kGameRingSize) {
      // Game messages are never shortened. Nothing empties the ring during a run, so the first
      // ones stay and later ones are counted as dropped.
      ++result.dropped;
    } else {
      result.game.emplace_back(message);
    }
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says how many of the next bytes are read sizes.
  const std::size_t count = std::min<std::size_t>(data[0] & 15, size - 1);
  std::vector<std::size_t> sizes;
  // Adding 1 gives sizes from 1 to 256; a size of 0 would keep `Feed` looping forever.
  for (std::size_t i = 0; i < count; ++i) sizes.push_back(std::size_t{data[1 + i]} + 1);
  // With a first byte of 0x12 the count is 2, so the stream starts at byte 3.
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);

  const Result chunked = Feed(stream, sizes);
  const Result whole = Feed(stream, {});
  const Result reference = Reference(stream);
  if (!(chunked == whole) || !(whole == reference)) std::abort();
  return 0;
}
