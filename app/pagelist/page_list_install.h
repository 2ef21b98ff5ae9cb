// Puts the page list bar into the main frame's place for it, routes its menu to the frame's
// commands and refreshes its thumbnails while the program is idle.
#pragma once

#include <QWidget>

class CMainFrame;
class CPageListBar;
struct IdleWork;

CPageListBar* InstallPageListBar(CMainFrame& frame, IdleWork& idle);
