// The settings the renderer reads: drawn from the operator's settings object.
#pragma once

// "SoftenFont": soften character edges (and smooth grown borders).
bool GetSoftenFontSetting();
// "BackgroundPattern": 0..5, the background behind transparent parts of scaled previews.
int GetBackgroundPatternSetting();

// Set by the settings loader.
void SetSoftenFontSetting(bool on);
void SetBackgroundPatternSetting(int style);
