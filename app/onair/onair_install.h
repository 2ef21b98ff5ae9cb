// Puts the on-air windows into their places: the on-air bar into the main frame's place for
// it (there is none without output hardware), the run settings page into the attribute
// sheet.
#pragma once

class CAttrSheet;
class CMainFrame;
class CRunBar;
class CRunPage;

// The bar installed, or null when the frame keeps no place for it.
CRunBar* InstallRunBar(CMainFrame& frame);
// The page, as the sheet's last tab.
CRunPage* InstallRunPage(CAttrSheet& sheet);
