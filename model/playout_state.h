// What the model needs to know of playout and of the editor's thread: whether a run is
// playing (pictures then draw no placeholder), and whether the caller may ask the operator.
#pragma once

#include <atomic>

// Set by the playout engine while a run plays.
extern std::atomic<int> g_playoutRunning;

// True on the editor's (GUI) thread, the only one that may show a prompt.
bool OnEditorThread();
// The thread that runs the editor; by default the one that started the program.
void SetEditorThreadToCurrent();
