// The start-up splash: our own picture drawn in code, shown for 1500 ms, closing itself.
#pragma once

#include <QPixmap>

class QSplashScreen;

inline constexpr int kSplashMilliseconds = 1500;

QPixmap DrawSplashPicture();

// Shows the splash; it closes and deletes itself after kSplashMilliseconds.
QSplashScreen* ShowSplash();
