// Which language texts shown to the operator use: Korean when the environment's locale is
// Korean, else English; the editor or a test may force one.
#pragma once

bool UiIsKorean();
void SetUiKorean(bool korean);

// The English text or its Korean (code page 949) form.
inline const char* UiText(const char* english, const char* korean) {
    return UiIsKorean() ? korean : english;
}
