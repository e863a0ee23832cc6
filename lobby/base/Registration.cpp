/*
 * Holds the logic of the sign-up wizard: its texts, the checks of the entries, the server list,
 * the commands sent and the reading of the answers. The functions meet through message numbers:
 * EntryFault, MainButtonMessage and TakeRegistrationAnswer return numbers that GetSetupText turns
 * into words. Received bytes gather in the caller's carry string, from which
 * TakeRegistrationAnswer cuts one answer per call, ended by "|".
 */
#include "lobby/base/Registration.h"

#include <array>

#include "engine/TextRoutines.h"
#include "platform/base/Cp1252.h"
#include "platform/base/IniFile.h"

namespace lobby {

int WizardLanguage = 2;

namespace {

// French, English, Spanish; UTF-8 here, Windows-1252 once taken.
struct SetupText {
  int number;
  std::array<std::string_view, 3> text;
};

// The numbers skip 14, so an entry is found by its number and not by its place in the table.
constexpr std::array<SetupText, 18> kSetupTexts = {{
    {1, {"Pseudonyme incorrect", "Invalid log in name", "Pseudónimo no válido"}},
    {2, {"Mot de passe incorect", "Invalid password", "Clave incorrecta"}},
    {3, {"Connexion en cours.....", "Connecting", "Conectando"}},
    {4, {"Transfert en cours...", "Transfering data", "Transfiriendo datos"}},
    {5,
     {"Erreur : Soit le mot de passe est incorrect,\r\nsoit le pseudonyme déjà utilisé par un autre joueur",
      "Error : the password is incorrect\r\nor the pseudonym has already been used by another player",
      "Error: la clave es incorrecta\r\no el pseudónimo ya es usado por otro jugador"}},
    {6, {"E-Mail déjà référencé", "E-Mail already registered", "E-Mail ya utilizado"}},
    {7, {"Indentification incorrecte", "Invalid identification", "Identificación no válida"}},
    {8, {"E-Mail incorrect", "Invalid E-Mail", "E-Mail no válido"}},
    {9, {"Identification acceptée", "Identification accepted", "Identificación aceptada"}},
    {10, {"Erreur", "Error", "Error"}},
    {11, {"Joueur inexistant", "Player does not exist", "Jugador inexistente"}},
    {12, {"Demander votre numéro d'indentification", "Ask your ID number", "Pida su número de identificación "}},
    {13, {"Numéro d'identification incorrect", "invalid ID number", "Número de identificación no válido"}},
    {15, {"Création effecutée", "Creation finsihed", "Creation finsihed"}},
    {16, {"Accès refusé", "Access denied", "Access denied"}},
    {17, {"Valider la saisie", "Validate", "Validate"}},
    {18, {"Entrez de nouveau votre Email", "Enter your email address again", "Enter your email address again"}},
    {19, {"L'adresse n'est pas identique", "The address is not the same", "The address is not the same"}},
}};

// Neither ":" nor "|" passes, as these separate the fields and end the commands built below.
bool IsEntryChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '"' || c == '\'' ||
         c == '-' || c == '_';
}

bool AllEntryChars(std::string_view text) {
  for (char c : text)
    if (!IsEntryChar(c)) return false;
  return true;
}

constexpr std::size_t kCarryMax = 255;

}  // namespace

std::string GetSetupText(int number, int language) {
  if (language < 1 || language > 3) return {};
  for (const SetupText& entry : kSetupTexts)
    if (entry.number == number) return platform::Utf8ToCp1252(entry.text[language - 1]);
  return {};
}

int EntryFault(std::string_view pseudonym, std::string_view password, std::string_view email) {
  // Both empty checks come before the character checks: pseudonym "a b" with no password gives 2,
  // and gives 1 only once a password is typed.
  if (pseudonym.empty()) return 1;
  if (password.empty()) return 2;
  if (!AllEntryChars(pseudonym)) return 1;
  if (!AllEntryChars(password)) return 2;
  // Blanks around the address are dropped first, so only a space inside it counts as a fault.
  const std::string address = engine::TrimBlanks(email);
  if (address.empty() || address.find('@') == std::string::npos || address.find('.') == std::string::npos ||
      address.find(' ') != std::string::npos)
    return 8;
  return 0;
}

std::vector<engine::Settings::ServerEntry> LoadSetupServerList(const platform::IniFile& ini, int* language) {
  // Only the low byte is kept, so 258 reads as 2. A result outside 1 to 3 makes GetSetupText
  // return empty texts.
  if (language) *language = static_cast<unsigned char>(ini.ReadInteger("Display", "Langage", 2));
  std::vector<engine::Settings::ServerEntry> servers;
  for (const std::string& key : ini.ReadSection("Serveur")) {
    if (servers.size() == engine::Settings::kServerListMax) break;
    servers.push_back(engine::ParseServerEntry(ini.ReadString("Serveur", key, "")));
  }
  // The list is never empty: without any entry in the section, the built-in server stands in.
  if (servers.empty()) {
    servers.push_back({std::string(engine::Settings::kDefaultServerName),
                       std::string(engine::Settings::kDefaultServerHost), engine::Settings::kDefaultServerPort});
  }
  return servers;
}

// Button 3 with "bob" and "pw" gives "@Lgn:SP|@Setup:bob:pw:", then the address and "|". A button
// outside 1 to 3 leaves out the "@Lgn" command.
std::string RegistrationCommands(int languageButton, std::string_view pseudonym, std::string_view password,
                                 std::string_view email) {
  static constexpr std::array<std::string_view, 3> kLanguage = {"FR", "US", "SP"};
  std::string out;
  if (languageButton >= 1 && languageButton <= 3)
    out = "@Lgn:" + std::string(kLanguage[languageButton - 1]) + "|";
  out += "@Setup:" + std::string(pseudonym) + ":" + std::string(password) + ":" + std::string(email) + "|";
  return out;
}

std::string IdentificationCommand(std::string_view pseudonym, std::string_view number) {
  return "@Id:" + std::string(pseudonym) + ":" + std::string(number) + "|";
}

// Only the trimmed length counts, not whether the characters are digits: 8 gives 17, any other
// length but zero gives 13. An empty field gives 12, or 13 in identification mode.
int MainButtonMessage(std::string_view number, bool identificationMode) {
  const std::string trimmed = engine::TrimBlanks(number);
  if (trimmed.size() == 8) return 17;
  if (!trimmed.empty() || identificationMode) return 13;
  return 12;
}

std::optional<RegistrationAnswer> TakeRegistrationAnswer(std::string& carry) {
  const std::size_t bar = carry.find('|');
  if (bar == std::string::npos) {
    // A server that never sends the end of its answer must not grow it.
    if (carry.size() > kCarryMax) carry.erase(0, carry.size() - kCarryMax);
    return std::nullopt;
  }
  const std::string answer = carry.substr(0, bar + 1);
  carry.erase(0, bar + 1);
  // Here the oldest bytes are kept, as they begin the next answer; without a "|" the newest are
  // kept instead, since the end may still come.
  if (carry.size() > kCarryMax) carry.resize(kCarryMax);

  RegistrationAnswer out;
  if (answer.rfind("#Display", 0) == 0) {
    out.kind = RegistrationAnswer::Display;
    const std::size_t colon = answer.find(':');
    // Takes what lies between the first colon and the final "|": "#Display:Hi|" has 12 characters
    // and its colon at 8, so 12 - 8 - 2 = 2 are kept. Without a colon the text stays empty.
    if (colon != std::string::npos) out.text = WithLineBreaks(answer.substr(colon + 1, answer.size() - colon - 2));
    return out;
  }
  struct Code {
    std::string_view answer;
    RegistrationAnswer::Kind kind;
    int message;
  };
  static constexpr std::array<Code, 9> kCodes = {{
      {"#Err:8|", RegistrationAnswer::Refused, 5},
      {"#Err:1070|", RegistrationAnswer::Refused, 6},
      {"#Err:1040|", RegistrationAnswer::Refused, 11},
      {"#Err:1050|", RegistrationAnswer::Refused, 7},
      {"#Err:1100|", RegistrationAnswer::Accepted, 9},
      {"#Err:1060|", RegistrationAnswer::Accepted, 9},
      {"#Err:2000|", RegistrationAnswer::Created, 15},
      {"#Err:2001|", RegistrationAnswer::Denied, 16},
      {"#Err:1020|", RegistrationAnswer::Mailed, 0},
  }};
  // The whole answer must match, "|" included, so a longer number that starts like a known one is
  // not mistaken for it. An answer outside the table comes back as Unknown with message 0.
  for (const Code& code : kCodes) {
    if (answer == code.answer) {
      out.kind = code.kind;
      out.message = code.message;
      return out;
    }
  }
  return out;
}

std::string WithLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // The cast matters where char is signed: the byte would then be negative and never equal 0xB5.
    if (static_cast<unsigned char>(c) == 0xB5)
      out += "\r\n";
    else
      out += c;
  }
  return out;
}

}  // namespace lobby
