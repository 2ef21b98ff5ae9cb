#include "app/onair/monitor_placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "app/startup/qsettings_store.h"

namespace {

constexpr const char* kGeometryValue = "MonitorWindowGeometry";
constexpr int kInset = 8;

// The picture's size, shrunk to fit `room` with its aspect kept, never enlarged.
QSize FittedSize(QSize picture, QSize room) {
    if (picture.width() <= room.width() && picture.height() <= room.height()) return picture;
    return picture.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
}

}  // namespace

QRect MonitorPlace(QSize picture, const QRect& documentArea, const QRect& mainScreen,
                   const QList<QRect>& otherScreens) {
    if (!otherScreens.isEmpty()) {
        // A screen of its own, as an output monitor stands beside the operator's screen.
        const QRect& screen = otherScreens.front();
        const QSize size = FittedSize(picture, screen.size() - QSize(2 * kInset, 2 * kInset));
        QRect place(QPoint(), size);
        place.moveCenter(screen.center());
        return place;
    }
    // One screen: the document area's lower right corner, at most half the area each way,
    // so that the menus, toolbars and bars stay free and most of the page stays in view.
    const QRect area = documentArea.intersected(mainScreen).isEmpty()
                           ? mainScreen
                           : documentArea.intersected(mainScreen);
    const QSize size = FittedSize(picture, QSize(area.width() / 2, area.height() / 2));
    QRect place(QPoint(), size);
    place.moveBottomRight(area.bottomRight() - QPoint(kInset, kInset));
    return place;
}

QRect MonitorPlaceBeside(QSize picture, const QWidget& mainWindow) {
    const QScreen* screen = mainWindow.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect mainScreen = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    QList<QRect> others;
    for (const QScreen* other : QGuiApplication::screens())
        if (other != screen) others << other->availableGeometry();
    QRect documentArea = mainScreen;
    if (const auto* frame = qobject_cast<const QMainWindow*>(&mainWindow))
        if (const QWidget* centre = frame->centralWidget())
            documentArea = QRect(centre->mapToGlobal(QPoint(0, 0)), centre->size());
    return MonitorPlace(picture, documentArea, mainScreen, others);
}

QByteArray SavedMonitorGeometry() {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    return settings.value(QString::fromLatin1(kGeometryValue)).toByteArray();
}

void SaveMonitorGeometry(const QByteArray& geometry) {
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    settings.setValue(QString::fromLatin1(kGeometryValue), geometry);
}
