// The stopwatch lives in platform/ so that the model can pace the typing reveal with it.
#pragma once

#include "platform/stopwatch.h"
