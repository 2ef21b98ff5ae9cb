// Qt's own texts (file dialogs, standard buttons, input fields' menus) in the language of
// the program's own texts, for as long as the object lives.
#pragma once

#include <QTranslator>

class CQtTranslations {
public:
    // Loads and installs Qt's Korean translations when the program speaks Korean.
    CQtTranslations();
    ~CQtTranslations();
    CQtTranslations(const CQtTranslations&) = delete;
    CQtTranslations& operator=(const CQtTranslations&) = delete;

    bool Installed() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};
