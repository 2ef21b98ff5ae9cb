// Puts the on-air bar into the main frame's place for it (there is none without output
// hardware).
#pragma once

class CMainFrame;
class CRunBar;

// The bar installed, or null when the frame keeps no place for it.
CRunBar* InstallRunBar(CMainFrame& frame);
