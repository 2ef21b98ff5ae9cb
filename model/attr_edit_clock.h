// Attribute edits made within half a second of each other share one undo step. Times are
// milliseconds of the monotonic clock.
#pragma once

#include <functional>

// Now, in milliseconds of the monotonic clock (wrapping).
int AttrEditNow();
// The time of the last attribute edit (text and shapes share it).
int GetLastAttrEditTime();
void SetLastAttrEditTime(int ms);
// True when an edit now starts a new undo step.
bool AttrEditStartsNewStep(int now);
// Replaces the system time (tests); an empty function restores it.
void SetAttrEditClock(std::function<int()> clock);
