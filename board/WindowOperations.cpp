/*
 * Connects the engine's display operations to the board window's title, labels and double command.
 * The installed callbacks keep the form and its controls by reference or pointer, so the form must
 * outlive their use. Each header update lays out the status bar again before it fills the texts.
 */
#include "board/WindowOperations.h"

#include <QAction>
#include <QFrame>
#include <QLabel>

#include "board/MainForm.h"
#include "engine/Operations.h"
#include "platform/Text.h"
#include "ui_Main.h"

namespace board {

namespace {
constexpr int kNameLabelWidth = 97;
constexpr int kStatusPanelMatchWidth = 440;
constexpr int kMatchPanelGap = 5;
constexpr int kMatchPanelRight = 637;
constexpr int kPanelLabelInset = 4;

// A panel's label keeps clear of its frame.
void FitLabel(QWidget* label, const QWidget* panel) {
  label->setGeometry(kPanelLabelInset, 2, panel->width() - 2 * kPanelLabelInset, panel->height() - 4);
}
}  // namespace

// With the match panel, Panel5 starts at 445 and is 637 - 445 = 192 wide, which leaves its label
// 184. Without it, Panel5 still gets a geometry but is hidden.
void LayOutStatusPanels(Ui::TMainForm& ui, bool matchPanel) {
  const int height = ui.Panel1->height();
  const int statusWidth = matchPanel ? kStatusPanelMatchWidth : ui.Panel1->width();
  ui.Panel3->setGeometry(0, 0, statusWidth, height);
  FitLabel(ui.Label3, ui.Panel3);
  const int left = statusWidth + kMatchPanelGap;
  ui.Panel5->setGeometry(left, 0, kMatchPanelRight - left, height);
  FitLabel(ui.Label12, ui.Panel5);
  ui.Panel5->setVisible(matchPanel);
}

void InstallWindowOperations(TMainForm& form) {
  Ui::TMainForm* ui = form.ui;
  engine::Ops.ShowMatchHeader = [&form, ui](const engine::MatchHeaderView& view) {
    form.setWindowTitle(platform::ToQString(view.Title));
    LayOutStatusPanels(*ui, view.MatchPanel);
    ui->Label12->setText(platform::ToQString(view.StatusLabel));
    // Without a match panel the two score labels keep their former texts.
    if (!view.MatchPanel) return;
    ui->Label13->setText(platform::ToQString(view.Score1));
    ui->Label11->setText(platform::ToQString(view.Score2));
  };
  engine::Ops.ShowPlayerNames = [ui](const std::string& name1, const std::string& name2) {
    ui->Label1->setText(platform::ToQString(name1));
    ui->Label2->setText(platform::ToQString(name2));
    ui->Label1->resize(kNameLabelWidth, ui->Label1->height());
    ui->Label2->resize(kNameLabelWidth, ui->Label2->height());
  };
  engine::Ops.EnableDoubleCommand = [ui](bool enable) { ui->Double1->setEnabled(enable); };
}

}  // namespace board
