// The sign-up exchange of the first-connection wizard, without its windows:
// the wizard's own message table, the checks of what the user typed, the
// server list it offers and the reading of the server's one answer. Texts
// are Windows-1252 byte strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Settings.h"

namespace platform {
class IniFile;
}

namespace lobby {

// 1 French, 2 English, 3 Spanish: the wizard's language, [Display] Langage.
extern int WizardLanguage;

// The wizard's numbered texts (1 to 19, 14 unused) in the wizard's
// language; any other number or language gives an empty text.
std::string GetSetupText(int number, int language);
inline std::string GetSetupText(int number) { return GetSetupText(number, WizardLanguage); }

// The first fault of the entries as the wizard's message number (1 the
// pseudonym, 2 the password, 8 the e-mail address), 0 when all are good.
int EntryFault(std::string_view pseudonym, std::string_view password, std::string_view email);

// Up to 6 servers of [Serveur] in the file's order, or the built-in one;
// `language` gets [Display] Langage (2 when missing).
std::vector<engine::Settings::ServerEntry> LoadSetupServerList(const platform::IniFile& ini, int* language);

// What the wizard sends on its connection.
std::string RegistrationCommands(int languageButton, std::string_view pseudonym, std::string_view password,
                                 std::string_view email);
std::string IdentificationCommand(std::string_view pseudonym, std::string_view number);

// The main button's caption (message 17, 13 or 12) for the typed number.
int MainButtonMessage(std::string_view number, bool identificationMode);

struct RegistrationAnswer {
  enum Kind {
    Display,   // a text of the server's own: shown, the wizard stays
    Accepted,  // the number was accepted, or the account was known: result 5
    Created,   // the account was made: result 5
    Denied,    // message 16, the wizard stays
    Mailed,    // the number went out by e-mail: result 4
    Refused,   // a known refusal, shown with its message
    Unknown    // anything else
  };
  Kind kind = Unknown;
  int message = 0;   // the wizard's message number to show, 0 for none
  std::string text;  // Display: the text with its line breaks
};

// Takes the first answer out of `carry` once it holds a "|"; what follows
// it stays in `carry`, at most 255 bytes of it.
std::optional<RegistrationAnswer> TakeRegistrationAnswer(std::string& carry);

// Byte 0xB5 of the server's texts as a line break (CR LF).
std::string WithLineBreaks(std::string_view text);

}  // namespace lobby
