// The 3D titling program is found from its folder setting and started in that folder with
// its argument as a list: a folder full of shell characters runs no shell command.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/frame/perlu3d.h"
#include "app/startup/qsettings_store.h"
#include "tests/app/frame_fixture.h"

namespace {

namespace fs = std::filesystem;

// Each test runs with its own settings and temporary folder.
class Perlu3DTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
    void SetFolder(const fs::path& folder) {
        QSettings(kSettingsOrganization, kSettingsApplication)
            .setValue(QStringLiteral("Perlu3DPath"), QString::fromStdString(folder.string()));
    }
    // A stand-in program that writes its folder and arguments, one a line, into `out`.
    fs::path Install(const fs::path& folder, const fs::path& out) {
        // The script writes to a .part file and then renames it, so the wait on the output file
        // only ever sees a complete file.
        fs::create_directories(folder);
        const fs::path program = folder / kPerlu3DProgram;
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > '" << out.string()
                               << ".part'\nmv '" << out.string() << ".part' '" << out.string()
                               << "'\n";
        // The program needs its execute bit; without it the launch could not start it.
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }
    IsolatedSettings settings;
    TempFolder temp;
};

// Both with no setting and with a setting whose folder lacks the program, the launcher reports it
// not installed and refuses with ENOENT.
TEST_F(Perlu3DTest, NotInstalledWithoutTheSettingOrTheProgram) {
    EXPECT_FALSE(IsPerlu3DInstalled());
    EXPECT_EQ(LaunchPerlu3D(), ENOENT);
    SetFolder(temp.Path() / "empty");
    fs::create_directories(temp.Path() / "empty");
    EXPECT_FALSE(IsPerlu3DInstalled());
    EXPECT_EQ(LaunchPerlu3D(), ENOENT);
}

TEST_F(Perlu3DTest, StartsInItsFolderWithItsArgumentAndNoShell) {
    // Command substitution, backticks and an unbalanced quote: any shell reading this path would
    // create a pwned file.
    const fs::path folder = temp.Path() / "3D $(touch pwned); `touch pwned2` 'x";
    const fs::path out = temp.Path() / "ran.txt";
    Install(folder, out);
    SetFolder(folder);
    ASSERT_TRUE(IsPerlu3DInstalled());
    ASSERT_EQ(LaunchPerlu3D(), 0);
    // The launch returns before the program has written anything, so the test polls for up to 30
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(out); }, 30000));
    QFile file(QString::fromStdString(out.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Exactly two lines: the working directory, then the single argument.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(fs::path(lines[0].toStdString()), folder);
    EXPECT_EQ(lines.mid(1), Perlu3DArguments());
    // Neither the temporary folder nor the program folder may hold a file made by the embedded
    // commands.
    EXPECT_FALSE(fs::exists(temp.Path() / "pwned"));
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    EXPECT_FALSE(fs::exists(folder / "pwned2"));
}

}  // namespace
