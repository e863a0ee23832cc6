/*
 * Turns the dynamic properties stored on a form's components into widget behaviour and reads them
 * back later. PrepareForm makes one pass over the form and its descendants, handing hints to
 * ApplyHint and modal buttons to BindModalResult. The property on the object is the stored value:
 * SetHint and SetShowHint write it first, then have ApplyHint recompute what Qt displays.
 * IsBlockedByModal and FitButtonCaptions stand apart and work on live window state and geometry.
 */
#include "platform/Form.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVariant>

#include <algorithm>
#include <QWidget>

#include "platform/Dialog.h"

namespace platform {
namespace {

const char* const kTag = "Tag";
const char* const kHint = "Hint";
const char* const kShowHint = "ShowHint";
const char* const kModalResult = "ModalResult";
const char* const kTabs = "Tabs";

// Recomputes both tips from the stored property, so it can be run again after a change. "Open|Open
// a file" gives the tooltip "Open" and the status tip "Open a file"; a false ShowHint empties only
// the tooltip.
void ApplyHint(QObject* component) {
  const QString hint = Hint(component);
  QString tip = ShowHint(component) ? ShortHint(hint) : QString();
  tip.remove(QLatin1Char('\r'));  // a CR LF break shows as one line break
  if (auto* widget = qobject_cast<QWidget*>(component)) {
    widget->setToolTip(tip);
    widget->setStatusTip(LongHint(hint));
  } else if (auto* action = qobject_cast<QAction*>(component)) {
    action->setToolTip(tip);
    action->setStatusTip(LongHint(hint));
  }
}

void BindModalResult(QAbstractButton* button) {
  auto* dialog = qobject_cast<Dialog*>(button->window());
  if (!dialog) return;
  // The property is read at click time, so a code changed after this connection still takes
  // effect.
  QObject::connect(button, &QAbstractButton::clicked, dialog,
                   [dialog, button] { dialog->SetModalResult(button->property(kModalResult).toInt()); });
}

}  // namespace

void PrepareForm(QWidget* form) {
  QList<QObject*> all = form->findChildren<QObject*>();
  // findChildren leaves out the form itself, whose own hint must be applied too.
  all.prepend(form);
  for (QObject* component : all) {
    if (component->property(kHint).isValid()) ApplyHint(component);
    if (auto* tabs = qobject_cast<QTabBar*>(component); tabs && component->property(kTabs).isValid()) {
      while (tabs->count() > 0) tabs->removeTab(0);
      for (const QString& text : component->property(kTabs).toStringList()) tabs->addTab(text);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(component); button && component->property(kModalResult).isValid())
      BindModalResult(button);
  }
}

int Tag(const QObject* component) { return component->property(kTag).toInt(); }
void SetTag(QObject* component, int tag) { component->setProperty(kTag, tag); }

QString Hint(const QObject* component) { return component->property(kHint).toString(); }

void SetHint(QObject* component, const QString& hint) {
  component->setProperty(kHint, hint);
  ApplyHint(component);
}

QString ShortHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  // Only the first bar splits: "a|b|c" gives "b|c" here and "a" in ShortHint.
  return bar < 0 ? hint : hint.mid(bar + 1);
}

bool ShowHint(const QObject* component) {
  for (const QObject* o = component; o; o = o->parent()) {
    const QVariant show = o->property(kShowHint);
    if (show.isValid()) return show.toBool();
    // The window's own setting has been read by now; stopping here keeps an owner window's setting
    // from reaching a dialog parented to it.
    if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow()) break;
  }
  return true;
}

void SetShowHint(QObject* component, bool show) {
  component->setProperty(kShowHint, show);
  QList<QObject*> all = component->findChildren<QObject*>();
  all.prepend(component);
  for (QObject* o : all)
    if (o->property(kHint).isValid()) ApplyHint(o);
}

bool IsBlockedByModal(const QWidget* window) {
  window = window->window();
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || !top->isVisible() || top->windowModality() == Qt::NonModal) continue;
    // A window opened over the modal one stays usable.
    bool overModal = false;
    // Climbs from each window to the one that owns it; meeting `top` on the way means this window
    // was opened over it.
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      if (w == top) overModal = true;
    if (overModal) continue;
    if (top->windowModality() == Qt::ApplicationModal) return true;
    for (const QWidget* owner = top->parentWidget(); owner; owner = owner->parentWidget())
      if (owner->window() == window) return true;
  }
  return false;
}

}  // namespace platform

namespace platform {

void FitButtonCaptions(QWidget* form) {
  for (QPushButton* b : form->findChildren<QPushButton*>()) {
    const int needed = b->sizeHint().width();
    // A button inside a layout is skipped because the layout would set its geometry again.
    if (needed <= b->width() || b->parentWidget()->layout()) continue;
    const int room = b->parentWidget()->width();
    const int width = std::min(needed, room);
    // At x 10, widening from 60 to 100 would start at -10, so it is clamped to 0; a caption wider
    // than the parent gets the parent's whole width.
    const int left = std::clamp(b->x() - (width - b->width()) / 2, 0, std::max(0, room - width));
    b->setGeometry(left, b->y(), width, b->height());
  }
}

}  // namespace platform
