#include "board/WindowOperations.h"

#include <QAction>
#include <QLabel>

#include "board/MainForm.h"
#include "engine/Operations.h"
#include "platform/Text.h"
#include "ui_Main.h"

namespace board {

namespace {
constexpr int kNameLabelWidth = 97;
}

void InstallWindowOperations(TMainForm& form) {
  Ui::TMainForm* ui = form.ui;
  engine::Ops.ShowMatchHeader = [&form, ui](const engine::MatchHeaderView& view) {
    form.setWindowTitle(platform::ToQString(view.Title));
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
