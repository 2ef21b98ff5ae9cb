// Attribute edits made within half a second of each other share one undo step. The time
// of the last edit is kept in milliseconds within the current minute of the system time.
#pragma once

#include <functional>

// Now, as second x 1000 + millisecond of the system time.
int AttrEditNow();
// The time of the last attribute edit (text and shapes share it).
int GetLastAttrEditTime();
void SetLastAttrEditTime(int ms);
// True when an edit now starts a new undo step.
bool AttrEditStartsNewStep(int now);
// Replaces the system time (tests); an empty function restores it.
void SetAttrEditClock(std::function<int()> clock);
