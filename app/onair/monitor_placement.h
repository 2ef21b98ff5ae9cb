// Where the board's monitor window opens: on a screen of its own when there is a second
// one, otherwise in the corner of the main window's document area, off the menus, toolbars
// and docking bars; and the place the operator last gave it, kept in the settings.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

// The monitor's window rectangle (its client area) for a picture of `picture` pixels.
// `documentArea` is the main window's document area in screen coordinates, `mainScreen`
// the available area of the main window's screen, `otherScreens` those of the other screens.
QRect MonitorPlace(QSize picture, const QRect& documentArea, const QRect& mainScreen,
                   const QList<QRect>& otherScreens);

// The same for the monitor of the main window as it is laid out now.
QRect MonitorPlaceBeside(QSize picture, const QWidget& mainWindow);

// The geometry saved when the monitor last closed; empty when none.
QByteArray SavedMonitorGeometry();
void SaveMonitorGeometry(const QByteArray& geometry);
