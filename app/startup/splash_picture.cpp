/*
 * Draws the 480 by 270 splash picture in code and shows it above other windows. The splash screen
 * closes itself after kSplashMilliseconds and is then deleted.
 */
#include "app/startup/splash_picture.h"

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
    // Each call copies the painter's current font, so size and weight are both set every time;
    // otherwise the caption would inherit the title's bold.
    const auto write = [&painter](QRect box, int pixels, bool bold, const QString& text) {
        QFont font = painter.font();
        font.setPixelSize(pixels);
        font.setBold(bold);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    write(QRect(24, 60, 440, 60), 40, true, QStringLiteral("Miravelltone Tovik"));
    write(QRect(24, 170, 440, 56), 18, false, QStringLiteral("Broadcast character generator"));
    return picture;
}

QSplashScreen* ShowSplash() {
    auto* splash = new QSplashScreen(DrawSplashPicture(), Qt::WindowStaysOnTopHint);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QTimer::singleShot(kSplashMilliseconds, splash, &QWidget::close);
    return splash;
}
