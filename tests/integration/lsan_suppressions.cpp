// The same leak checker settings as the window tests.
#include "app/lsan_suppressions.cpp"
