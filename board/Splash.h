// TSplash: the splash screen shown while the program starts. At most one
// splash window exists; it closes itself after Delay milliseconds of the
// message loop when AutoDestroy is set.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace board {

class TSplash : public QObject {
  Q_OBJECT
 public:
  explicit TSplash(QObject* owner = nullptr);
  ~TSplash() override;

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);
  // A named built-in picture in place of Picture ("SPLASH"); clears the picture.
  void SetResource(const QString& name);
  int Delay() const { return delay_; }
  void SetDelay(int ms);  // also sets AutoDestroy
  bool AutoCreate = true;
  bool AutoDestroy = true;
  bool TopMost = true;
  bool MouseCapture = false;
  std::function<void()> OnSplash;

  // After the owner's properties are set: shows the splash when AutoCreate
  // is set and there is a picture.
  void Loaded();
  void Show();
  void Close();

  // The one splash window of the program, or null.
  static QWidget* Window();

 private:
  QImage picture_;
  int delay_ = 1000;
  QTimer* timer_ = nullptr;
};

}  // namespace board
