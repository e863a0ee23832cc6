/*
 * Turns lobby entries into requests and window actions. WatchMatch splits a match line into a
 * preview header, shows the preview and then asks the server for the position, with PreviewPending
 * blocking a second request meanwhile. The other routines check their conditions first and then
 * act through the replaceable functions in Actions or through the engine's operations.
 */
#include "lobby/Actions.h"

#include <algorithm>

#include "engine/GameState.h"
#include "engine/Operations.h"
#include "lobby/base/Players.h"
#include "lobby/base/Preferences.h"
#include "lobby/base/Text.h"
#include "net/Connection.h"
#include "net/Outgoing.h"

namespace lobby {

bool PreviewPending = false;
std::string OperatorWatchedPlayer;
ActionOps Actions;

namespace {

std::string_view Between(std::string_view text, char open, char close) {
  const std::size_t a = text.find(open);
  if (a == std::string_view::npos) return {};
  const std::size_t b = text.find(close, a + 1);
  // Without a closing character the rest of the text is returned; without an opening one the
  // result is empty.
  return text.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
}

}  // namespace

void WatchMatch(std::string_view line) {
  if (PreviewPending || IsPlaceholderLine(line)) return;
  const bool live = line.front() == '*' || line.front() == '-';
  // A line marked with '*' or '-' carries its number after two leading characters, so "* 12:"
  // yields "12".
  std::string_view body = live ? line.substr(std::min<std::size_t>(2, line.size())) : line;
  std::string number(body.substr(0, body.find(':')));
  // An operator following a player sends both, for example "12:BOB" for number 12 and player Bob.
  if (net::OperatorLevel != 0 && !OperatorWatchedPlayer.empty()) number += ":" + UpperCase(OperatorWatchedPlayer);
  PreviewPending = true;

  PreviewHeader header;
  const std::size_t colon = line.find(':');
  const std::string_view rest = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  const std::size_t slash = rest.find('/');
  const std::size_t gt = rest.find('>');
  // A slash before '>' separates two players. Without one the line names only the opponent, and
  // the first player is the user or, for SYSOP, the player being followed.
  if (slash != std::string_view::npos && slash < gt) {
    header.Player1 = TrimCopy(rest.substr(0, slash));
    header.Player2 = TrimCopy(rest.substr(slash + 1, gt == std::string_view::npos ? gt : gt - slash - 1));
  } else {
    header.Player1 = TrimCopy(Nickname);
    if (UpperCase(header.Player1) == "SYSOP") header.Player1 = OperatorWatchedPlayer;
    header.Player2 = TrimCopy(rest.substr(0, gt));
  }
  // A missing '>' is npos, which substr would reject by throwing; the minimum turns it into an
  // empty score.
  const std::string_view score = rest.substr(std::min(gt, rest.size()));
  const std::size_t at = score.find('\xE0');
  header.Score1 = TrimCopy(score.substr(score.empty() ? 0 : 1, at == std::string_view::npos ? at : at - 1));
  if (at != std::string_view::npos) header.Score2 = TrimCopy(score.substr(at + 1, score.find('[') - at - 1));
  std::string_view length = Trim(Between(score, '[', ']'));
  // A dash before the length is dropped, so "[-7]" shows as 7.
  if (!length.empty() && length.front() == '-') length.remove_prefix(1);
  length = Trim(length);
  if (length == "9999") header.Length = MessageText(295);
  else if (length == "10001") header.Length = "NackGammon";
  else if (length == "10000") header.Length = "HyperGammon";
  else header.Length = std::string(length);

  Actions.ShowPreview(std::string(line), header);
  net::Outgoing.Command("@SeePos:" + number);
}

void SendMidMovePosition() {
  const engine::GameState& game = engine::Game;
  if (!game.Spectator && !Actions.ResultDialogOpen() && game.GamePhase == engine::kPhaseMoving &&
      game.ProtocolVersion > 17)
    Actions.SendMidMovePosition();
}

void OpenWebPage(std::string_view address) {
  const std::string upper = UpperCase(address);
  const bool web = upper.starts_with("HTTP://") || upper.starts_with("HTTPS://");
  // Blanks, control characters and bytes above ASCII are refused before the user is asked.
  const bool printable =
      std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 0x7F; });
  if (!web || !printable) return;
  if (engine::Ops.ShowMessage(MessageText(316), 9) != 1) return;
  if (!Actions.OpenUrlInBrowser(std::string(address))) engine::Ops.ShowMessage(MessageText(317), 4);
}

std::string LobbyCounterText() {
  return FormatMessage(186, {static_cast<long long>(AllPlayers.Size()), static_cast<long long>(LiveMatches.size())});
}

}  // namespace lobby
