// The church-database command of the editing view: starting the scripture program, taking
// its answer and inserting the verses it wrote as text pages in front of the current page.
#pragma once

#include <cstdint>
#include <filesystem>

class CMainFrame;
class CVexalView;

// Whether the scripture program is set up (the command is enabled only then).
bool ScriptureProgramConfigured();

// Starts the scripture program with the main window's caption, or brings it forward.
void OnChurchDb(CVexalView& view);
// The program's answer reached the view: lParam 1 imports into a crawl page without
// margins, any other value as normal text pages.
void OnScriptureText(CVexalView& view, intptr_t lParam);
// Inserts the text file in front of the current page; false (nothing changed) when it
// cannot be read.
bool InsertScriptureText(CVexalView& view, const std::filesystem::path& path);

// The link lives with the main frame: the command, F7 and the answers go through it.
void InstallScriptureLink(CMainFrame& frame);
