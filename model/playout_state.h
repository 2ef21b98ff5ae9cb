// What the model needs to know of the editor's thread: whether the caller may ask the
// operator (playout prepares pages on threads of its own).
#pragma once

// True on the editor's (GUI) thread, the only one that may show a prompt.
bool OnEditorThread();
// The thread that runs the editor; by default the one that started the program.
void SetEditorThreadToCurrent();
