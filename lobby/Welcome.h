// The first-connection screens: the welcome screen (TPresDlg), the sign-up
// wizard (TForm1) with its error box (TForm2) and its notice (TForm3), and
// the one-field verification dialog (TVerifDlg), which the login and the
// own card use too. The wizard talks to the chosen server on a short
// connection of its own: one request, the first answer, then it closes.
#pragma once

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "platform/Dialog.h"

namespace Ui {
class TPresDlg;
class TForm1;
class TForm2;
class TForm3;
class TVerifDlg;
}  // namespace Ui

namespace components {
class TTranslate;
}
namespace net {
class TSockets;
}

namespace lobby {

class TForm2 : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* owner = nullptr);
  ~TForm2() override;
  std::unique_ptr<Ui::TForm2> ui;
};

class TForm3 : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TForm3(QWidget* owner = nullptr);
  ~TForm3() override;
  std::unique_ptr<Ui::TForm3> ui;
};

class TVerifDlg : public platform::Dialog {
  Q_OBJECT
 public:
  explicit TVerifDlg(QWidget* owner = nullptr);
  ~TVerifDlg() override;
  std::unique_ptr<Ui::TVerifDlg> ui;
  components::TTranslate* Translate1 = nullptr;
  void OKBtnClick();
};

class TForm1 : public platform::Dialog {
  Q_OBJECT
 public:
  // Made without reading the settings or opening anything: FormCreate
  // does that (the dump of the French texts makes it bare).
  explicit TForm1(QWidget* owner = nullptr);
  ~TForm1() override;

  std::unique_ptr<Ui::TForm1> ui;
  components::TTranslate* Translate1 = nullptr;
  net::TSockets* Sockets1 = nullptr;
  // Windows of their own, not children: their component names repeat the
  // wizard's.
  std::unique_ptr<TForm2> Form2;
  std::unique_ptr<TForm3> Form3;
  std::vector<engine::Settings::ServerEntry> SetupServerList;
  std::string WizardCarryText;
  // How long the wizard waits for the server's answer before it says so.
  int AnswerTimeoutMs = 30000;
  QTimer* AnswerTimer = nullptr;

  void FormCreate();
  bool RegistrationMode() const;
  void SelectLanguageButton(int language);
  void RadioButton1Click();
  void Edit5Change();
  void Button1Click();
  void Button2Click();
  bool CheckEntries(const std::string& pseudonym, const std::string& password, const std::string& email);
  void ShowSetupMessage(int number);
  void SaveLogin();
  void SaveLanguage();  // the wizard's language becomes the program's

  void Sockets1SessionConnected(int socket);
  void Sockets1DataAvailable(int socket);
  void Sockets1SessionClosed(int socket);
  void Sockets1ErrorOccurred(int error, const std::string& text);

  std::string Pseudonym() const;
  std::string Password() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ApplyLanguage(int language);
  void EndExchange();
  void ShowBox(const std::string& text);
  void AnswerTimedOut();
  bool exchanging_ = false;
  bool answered_ = false;  // the server's answer decided the wizard's result
};

class TPresDlg : public platform::Dialog {
  Q_OBJECT
 public:
  // The wizard this screen leads to; it must outlive the screen's use.
  explicit TPresDlg(TForm1* wizard = nullptr, QWidget* owner = nullptr);
  ~TPresDlg() override;

  std::unique_ptr<Ui::TPresDlg> ui;
  components::TTranslate* Translate1 = nullptr;
  QTimer* Timer1 = nullptr;
  TForm1* Wizard = nullptr;

  void SelectTranslation();
  void spClick();
  void SaveWizardLogin();
  void Button2Click();
  void Button3Click();
  void Button1Click();
  void BitBtn3Click();
  void Timer1Timer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The product's web site, opened from the welcome screen.
extern std::string ProductWebSite;

// The welcome screen for information only (its sign-up and identification
// buttons disabled, in the current language), shown modally over `owner`.
void ShowWelcomeInformation(QWidget* owner);

// Fills the first-connection flow and the login's number question with
// these windows (the program's installation calls it).
void InstallFirstConnectionScreens();

}  // namespace lobby
