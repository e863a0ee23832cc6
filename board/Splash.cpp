/*
 * Shows a borderless picture window in the centre of the screen and takes it down by timer or by
 * call. The window pointer and capture flag are file-level and shared by all TSplash objects, so
 * Show does nothing while a window is open, whoever opened it. Close also drops the picture, so
 * Loaded shows nothing more until a new one is set.
 */
#include "board/Splash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>

#include "board/Artwork.h"
#include "board/Services.h"

namespace board {
namespace {

class SplashWindow : public QWidget {
 public:
  SplashWindow(const QImage& picture, bool topMost)
      : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | (topMost ? Qt::WindowStaysOnTopHint : Qt::Widget)),
        picture_(picture) {
    setObjectName("SPLASH");
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setFixedSize(picture.size());
    const QSize screen = ScreenSize();
    move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
  }

 private:
  QImage picture_;
};

QPointer<QWidget> splashWindow;
bool captured = false;

}  // namespace

TSplash::TSplash(QObject* owner) : QObject(owner) { setObjectName("Splash1"); }

TSplash::~TSplash() {
  // A splash without a pending timer stays open when its owner object goes.
  if (timer_) Close();
}

void TSplash::SetPicture(const QImage& picture) { picture_ = picture; }

void TSplash::SetResource(const QString& name) {
  picture_ = QImage();
  if (name.compare("SPLASH", Qt::CaseInsensitive) == 0) picture_ = SplashPicture();
}

void TSplash::SetDelay(int ms) {
  delay_ = ms;
  AutoDestroy = true;
}

void TSplash::Loaded() {
  if (AutoCreate && !picture_.isNull()) Show();
}

void TSplash::Show() {
  if (splashWindow) return;
  if (OnSplash) OnSplash();
  auto* w = new SplashWindow(picture_, TopMost);
  splashWindow = w;
  w->show();
  if (MouseCapture) {
    w->grabMouse();
    captured = true;
  }
  // Lets the window paint before start-up work goes on and blocks the message loop.
  QCoreApplication::processEvents();
  if (AutoDestroy) {
    delete timer_;
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TSplash::Close);
    timer_->start(delay_ == 0 ? 10 : delay_);
  }
}

void TSplash::Close() {
  if (timer_) {
    timer_->stop();
    // Close may be running from this timer's own timeout signal, so the timer must not be deleted
    // at once.
    timer_->deleteLater();
    timer_ = nullptr;
  }
  if (splashWindow) {
    if (captured) splashWindow->releaseMouse();
    captured = false;
    splashWindow->close();
    splashWindow = nullptr;
  }
  picture_ = QImage();
}

QWidget* TSplash::Window() { return splashWindow; }

}  // namespace board
