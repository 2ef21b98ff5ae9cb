// Window texts of the attribute window in the operator's language.
#pragma once

#include <QString>

#include "model/ui_language.h"

// `korean` is UTF-8 source text.
inline QString AttrText(const char* english, const char* korean) {
    return QString::fromUtf8(UiIsKorean() ? korean : english);
}
