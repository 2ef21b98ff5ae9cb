/*
 * Installs Qt's Korean qtbase translation for the object's lifetime when the program's UI language
 * is Korean. A missing file leaves Qt's texts in English and only prints a notice.
 */
#include "app/startup/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cstdio>

#include "model/ui_language.h"

CQtTranslations::CQtTranslations() {
    if (!UiIsKorean()) return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!m_translator.load(QStringLiteral("qtbase_ko"), folder)) {
        // The program's own texts are Korean all the same; Qt's stay English.
        std::fprintf(stderr,
                     "Miravelltone Tovik: Qt's Korean translations are not installed in %s "
                     "(package qt6-translations-l10n)\n",
                     folder.toLocal8Bit().constData());
        return;
    }
    // m_installed gates the removal in the destructor, so a translator that was never installed is
    // never removed.
    m_installed = QCoreApplication::installTranslator(&m_translator);
}

CQtTranslations::~CQtTranslations() {
    if (m_installed) QCoreApplication::removeTranslator(&m_translator);
}
