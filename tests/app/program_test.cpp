// The built program, run as a process offscreen.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QSettings>
#include <QStringList>

#include "app/startup/start_up.h"
#include "devices/instance_temp_folder.h"
#include "model/vexal_doc.h"
#include "platform/named_lock.h"
#include "platform/thread_priority.h"
#include "tests/support/child_process.h"
#include "tests/support/pictured_document.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::NamedLock;

constexpr const char* kReady = "Miravelltone Tovik: ";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("TOVIK_RUNTIME_DIR", m_runtime.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("TOVIK_RUNTIME_DIR"); }

    std::unique_ptr<ChildProcess> Run(std::vector<std::string> arguments = {},
                                      const std::string& boards = "",
                                      const fs::path& startFolder = {}) {
        arguments.insert(arguments.begin(), TOVIK_BINARY_DIR "/app/MiravelltoneTovik");
        return std::make_unique<ChildProcess>(arguments,
                                              std::vector<std::string>{
                                                  "QT_QPA_PLATFORM=offscreen",
                                                  "TOVIK_HOME=" + m_home.Path().string(),
                                                  "TOVIK_RUNTIME_DIR=" + m_runtime.Path().string(),
                                                  "XDG_CONFIG_HOME=" + m_config.Path().string(),
                                                  "TOVIK_BOARDS=" + boards,
                                              },
                                              startFolder.string());
    }
    // Writes an empty document at `document` and names it to the program as `name`, started
    // in `startFolder`: the program opens it, so it comes first among the recent files.
    void OpenAndCheck(const fs::path& document, const std::string& name,
                      const fs::path& startFolder = {});
    bool LocksFree() {
        return !NamedLock::IsHeldElsewhere(kProductMutexName) &&
               !NamedLock::IsHeldElsewhere(kMultiCgMutexName) &&
               !NamedLock::IsHeldElsewhere(CInstanceTempFolder::LockName(m_home.Path() / "Temp0"));
    }

    TempFolder m_home, m_runtime, m_config;
};

TEST_F(ProgramTest, StartsOnTheNullDeviceAndCleansUpOnExit) {
    auto program = Run();
    const std::string report = program->WaitForLine(kReady);
    EXPECT_EQ(report, "single mode, board 1, device kind 0 (null device), working folder " +
                          m_home.Path().string() + ", temporary folder " +
                          (m_home.Path() / "Temp0").string() + ", " + platform::RealTimeReport())
        << program->Output();
    for (const char* name : {"Documents", "Images", "Backgrounds", "Textures", "Text", "Temp0"})
        EXPECT_TRUE(fs::is_directory(m_home.Path() / name)) << name;
    EXPECT_TRUE(NamedLock::IsHeldElsewhere(kProductMutexName));
    EXPECT_FALSE(NamedLock::IsHeldElsewhere(kMultiCgMutexName));  // single mode lets it go

    // A second program while the first runs single ends at once, quietly and cleanly.
    auto second = Run();
    EXPECT_EQ(second->Wait(), 0) << second->Output();
    EXPECT_EQ(second->Output().find(kReady), std::string::npos) << second->Output();
    EXPECT_TRUE(fs::is_directory(m_home.Path() / "Temp0"));

    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0) << program->Output();
    EXPECT_FALSE(fs::exists(m_home.Path() / "Temp0"));
    EXPECT_TRUE(fs::is_directory(m_home.Path() / "Documents"));
    EXPECT_TRUE(LocksFree());
}

// Whether the process has a handler for the signal (its SigCgt mask), waiting up to `bound`.
bool CatchesSignal(int pid, int signal, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    do {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) & (1ull << (signal - 1))))
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// With a free simulated board the program first asks which board to use; a SIGTERM that
// comes while it asks must still end the program, not only the question.
TEST_F(ProgramTest, SignalDuringTheBoardChoiceEndsTheProgram) {
    auto program = Run({}, "trimova:ntsc");
    // A loaded machine may take long to start; the signal is meant for the program's own
    // handler, not for the default action before it is in place.
    ASSERT_TRUE(CatchesSignal(program->Pid(), SIGTERM, std::chrono::seconds(120)))
        << program->Output();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0) << program->Output();
    EXPECT_TRUE(LocksFree());
}

// A save past the file-size limit must fail as a write, not end the program.
TEST_F(ProgramTest, IgnoresTheFileSizeSignal) {
    auto program = Run();
    ASSERT_FALSE(program->WaitForLine(kReady).empty()) << program->Output();
    std::ifstream status("/proc/" + std::to_string(program->Pid()) + "/status");
    std::string line;
    unsigned long long ignored = 0;
    while (std::getline(status, line))
        if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoull(line.substr(7), nullptr, 16);
    EXPECT_TRUE(ignored & (1ull << (SIGXFSZ - 1))) << std::hex << ignored;
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0) << program->Output();
}

TEST_F(ProgramTest, RefusesTheShellSwitchesThatDoNotExistHere) {
    for (const char* shellSwitch : {"/Embedding", "-automation", "/p", "/dde"}) {
        auto program = Run({shellSwitch});
        EXPECT_EQ(program->Wait(), 2) << shellSwitch;
        EXPECT_NE(program->Output().find(std::string(shellSwitch) + " is not supported"),
                  std::string::npos)
            << program->Output();
        EXPECT_FALSE(fs::exists(m_home.Path() / "Documents"));  // nothing was started
    }
}

// The recent files the program keeps in its profile, read from the profile file.
QStringList RecentFiles(const fs::path& config) {
    QSettings profile(QString::fromStdString((config / "Local AppWizard-Generated Applications" /
                                              "MiravelltoneTovik.conf")
                                                 .string()),
                      QSettings::IniFormat);
    QStringList paths;
    for (int i = 1; i <= 4; ++i) {
        const QString path =
            profile.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!path.isEmpty()) paths << path;
    }
    return paths;
}

// Waits until the document is first among the recent files, as opening it puts it there.
bool OpensAsRecent(const fs::path& config, const fs::path& document) {
    for (int i = 0; i < 600; ++i) {
        if (RecentFiles(config).value(0) == QString::fromStdString(document.string())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void ProgramTest::OpenAndCheck(const fs::path& document, const std::string& name,
                               const fs::path& startFolder) {
    {
        CVexalDoc doc;
        doc.OnNewDocument();
        doc.WriteFile(document);
    }
    auto program = Run({name}, "", startFolder);
    ASSERT_FALSE(program->WaitForLine(kReady).empty()) << program->Output();
    const bool opened = OpensAsRecent(m_config.Path(), document);
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0) << program->Output();
    EXPECT_TRUE(opened) << RecentFiles(m_config.Path()).join(' ').toStdString() << "\n"
                        << program->Output();
}

TEST_F(ProgramTest, OpensTheDocumentNamedOnTheCommandLine) {
    const fs::path document = m_home.Path() / "opening.kvd";
    OpenAndCheck(document, document.string());
}

// A name relative to the folder the operator started the program in, not to the program's
// own folder, which start-up enters.
TEST_F(ProgramTest, OpensADocumentNamedRelativeToTheFolderItWasStartedIn) {
    const fs::path desk = m_home.Path() / "desk";
    fs::create_directories(desk / "shows");
    OpenAndCheck(desk / "shows" / "evening.kvd", "shows/evening.kvd", desk);
}

// Opening a document whose picture is missing asks the operator at start-up: a chooser, then
// whether to delete the objects. A SIGTERM meanwhile must end the program, not wait for them.
TEST_F(ProgramTest, ASignalWhileAStartUpQuestionWaitsEndsTheProgram) {
    const fs::path document = m_home.Path() / "pictured.kvd";
    WritePicturedDocument(document, m_home.Path() / "gone.bmp", 2);
    auto program = Run({document.string()});
    ASSERT_FALSE(program->WaitForLine(kReady).empty()) << program->Output();
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(std::chrono::seconds(120)), 0) << program->Output();
    EXPECT_TRUE(LocksFree());
    EXPECT_FALSE(fs::exists(m_home.Path() / "Temp0"));
}

TEST_F(ProgramTest, AMissingDocumentIsReportedAndTheProgramRunsOn) {
    auto program = Run({(m_home.Path() / "missing.kvd").string()});
    ASSERT_FALSE(program->WaitForLine(kReady).empty()) << program->Output();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Still running (the message waits for the operator), and nothing was remembered.
    EXPECT_EQ(::kill(program->Pid(), 0), 0);
    program->Signal(SIGTERM);
    EXPECT_EQ(program->Wait(), 0) << program->Output();
    EXPECT_TRUE(RecentFiles(m_config.Path()).isEmpty());
    EXPECT_TRUE(LocksFree());
}

}  // namespace
