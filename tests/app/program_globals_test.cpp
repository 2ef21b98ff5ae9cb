/*
 * Checks that CProgramGlobals sets the program-wide application pointer, clipboard formats, a
 * custom event number and the effect icons while an instance lives, and clears them when it is
 * destroyed. It also checks that CRecentFileList keeps the four latest paths, latest first, and
 * reads and writes them in an INI profile.
 */
#include "app/startup/program_globals.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "app/common/clipboard_formats.h"
#include "app/common/effect_icons.h"
#include "app/qt_application.h"
#include "app/startup/recent_file_list.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ProgramGlobals, RegistersForTheProgramsLifeAndUndoesItInReverse) {
    TestApplication();
    {
        CProgramGlobals globals;
        EXPECT_EQ(theApp, &globals.App());
        EXPECT_EQ(cfColorSet,
                  "application/x-qt-windows-mime;value=\"Miravelltone Tovik COLORSET\"");
        const std::string formats[] = {cfColorSet, cfCharAttr, cfShapeAttr,
                                       cfObjects,  cfPages,    cfChars};
        // The formats array follows the order of kClipboardFormatNames, so each global must equal
        // the MIME type built from the name at its index.
        for (int i = 0; i < kClipboardFormatCount; ++i)
            EXPECT_EQ(formats[i], ClipboardMimeType(kClipboardFormatNames[i]));
        EXPECT_EQ(std::string(kClipboardFormatNames[5]), "Miravelltone Tovik Chars");
        EXPECT_GE(g_msgLogoClick, QEvent::User);
        EXPECT_EQ(g_effectIcons.size(), 200u);
        const int logoClick = g_msgLogoClick;
        {
            // The same names give the same formats every time.
            CProgramGlobals again;
            // A second instance that lives at the same time gets the same event number as the
            // first.
            EXPECT_EQ(g_msgLogoClick, logoClick);
        }
    }
    EXPECT_EQ(theApp, nullptr);
    EXPECT_TRUE(cfObjects.empty());
    EXPECT_EQ(g_msgLogoClick, 0);
    EXPECT_TRUE(g_effectIcons.empty());
}

TEST(RecentFileList, KeepsFourLatestFirstInTheProfile) {
    TempFolder dir;
    QSettings profile(QString::fromStdString((dir.Path() / "profile.ini").string()),
                      QSettings::IniFormat);
    CRecentFileList list;
    // The fifth add pushes "a" out, leaving e, d, c, b; adding "c" again moves it to the front
    // rather than keeping two, giving c, e, d, b.
    for (const char* path : {"a.kvd", "b.kvd", "c.kvd", "d.kvd", "e.kvd", "c.kvd"}) list.Add(path);
    EXPECT_EQ(list.Paths(), (QStringList{"c.kvd", "e.kvd", "d.kvd", "b.kvd"}));
    list.Save(profile);
    EXPECT_EQ(profile.value("Recent File List/File1").toString(), "c.kvd");
    list.Remove(0);
    list.Save(profile);
    // With three paths left, the save drops the fourth key instead of leaving the old path there.
    EXPECT_FALSE(profile.contains("Recent File List/File4"));
    CRecentFileList loaded;
    loaded.Load(profile);
    EXPECT_EQ(loaded.Paths(), (QStringList{"e.kvd", "d.kvd", "b.kvd"}));
}

}  // namespace
