// The questions and choosers the model asks for, as Qt dialogs over the main window, and
// the modifier keys held right now.
#pragma once

#include <QString>

#include "model/editor_hooks.h"

class CUserPrompt : public IUserPrompt {
public:
    std::string ChoosePictureFile(const std::string& filter, const std::string& startFolder,
                                  const std::string& fileName) override;
    PromptAnswer AskYesNoNoToAll(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    std::string ChooseSavePath(const std::string& suggested) override;
};

class CKeyState : public IKeyState {
public:
    bool AltDown() const override;
    bool ShiftDown() const override;
    bool CtrlDown() const override;
};

// "Name (*.a;*.b)|*.a;*.b|...||" as a Qt file-dialog filter.
QString QtFilterOf(const std::string& filter);
