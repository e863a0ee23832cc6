// The program's own pictures, drawn at run time: the window icon, the splash
// screen and the About box's pictures.
#pragma once

#include <QIcon>
#include <QImage>

namespace board {

QIcon MainIcon();                // "MAINICON"
QImage SplashPicture();          // the splash screen's bitmap
QImage AboutLogo();              // TLumoAbout.Image1
QImage AboutPicture();           // TLumoAbout.Image2
QImage AboutCreditsPicture(int which);  // Image5 (0) and Image6 (1)

}  // namespace board
