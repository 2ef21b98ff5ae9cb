/*
 * Draws a 480 by 270 picture in code: a dark vertical gradient, a translucent red lower-third bar
 * with a white rule under it, and two lines of white text. It then shows the picture in a splash
 * screen that closes itself after kSplashMilliseconds and is then deleted.
 */
#include "app/splash_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSplashScreen>
#include <QTimer>

QPixmap DrawSplashPicture() {
    QPixmap picture(480, 270);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0.0, QColor(16, 32, 72));
    sky.setColorAt(1.0, QColor(4, 8, 20));
    painter.fillRect(picture.rect(), sky);
    // A lower-third bar, the kind of graphic the program puts on air.
    painter.fillRect(QRect(0, 170, picture.width(), 56), QColor(200, 40, 48, 220));
    // The 6-pixel rule starts at y 226, the bar's bottom edge (170 plus 56), so it sits directly
    // under the bar.
    painter.fillRect(QRect(0, 226, picture.width(), 6), QColor(255, 255, 255, 200));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(24, 60, 440, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Miravelltone Tovik"));
    // The caption's font is copied from the bold title font, so bold must be cleared again here;
    // otherwise the 18-pixel line would stay bold.
    QFont line = painter.font();
    line.setPixelSize(18);
    line.setBold(false);
    painter.setFont(line);
    painter.drawText(QRect(24, 170, 440, 56), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Broadcast character generator"));
    return picture;
}

QSplashScreen* ShowSplash() {
    auto* splash = new QSplashScreen(DrawSplashPicture());
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    // The splash is the timer's context, so the timer is dropped if the splash closes and is
    // deleted first. A pointer the caller keeps is not valid after the close.
    QTimer::singleShot(kSplashMilliseconds, splash, &QWidget::close);
    return splash;
}
