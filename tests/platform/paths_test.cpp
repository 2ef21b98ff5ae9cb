/*
 * Tests the platform path helpers: joining, mapping Windows-style names onto real files under a
 * root by case-insensitive lookup, converting names between CP949 bytes and the file system, and
 * picking the working home and runtime folders from the environment. ScopedEnv sets an environment
 * variable for a nested scope and puts the old state back when it ends, so each test can try
 * several overrides in turn. Touch and WindowsForm build the files and the Windows-style spellings
 * that the lookup cases compare against.
 */
#include "platform/paths.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_exception.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::ResolveWindowsPath;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Saves the old value only when one is set, so that the destructor can tell "was unset" apart
    // from "was empty".
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = ::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // Puts back the saved value, or removes the variable when there was none before.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller passes a string
    // literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

// Creates the parent folders first, because an ofstream does not, and writes one byte so the file
// exists with content.
void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

// Turns an absolute POSIX path into drive-letter form with backslashes, e.g. "/tmp/a/b" becomes
// "C:\tmp\a\b".
std::string WindowsForm(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return "C:" + s;
}

// An absolute second part replaces the first, and an empty part adds nothing.
TEST(PathsTest, JoinPath) {
    EXPECT_EQ(platform::JoinPath("/a", "b"), fs::path("/a/b"));
    EXPECT_EQ(platform::JoinPath("/a", "/b"), fs::path("/b"));
    EXPECT_EQ(platform::JoinPath("/a", ""), fs::path("/a"));
    EXPECT_EQ(platform::JoinPath("", "b"), fs::path("b"));
}

TEST(PathsTest, WindowsPathsFindWhatExists) {
    TempFolder dir;
    const fs::path root = dir.Path();
    Touch(root / "Images" / "Logo.BMP");
    Touch(root / "한글폴더" / "파일.jpg");
    Touch(root / "\xEA\xB0\xB5.txt");  // 갵, CP949 81 61: its trail byte is an 'a'

    struct Case {
        std::string path;
        std::optional<fs::path> expected;
    };
    // The drive letter is ignored, separators may be either slash, dots and doubled separators
    // collapse, and names may differ in ASCII case only. The 0x81 0x61 and 0x81 0x41 pairs differ
    // only in a trail byte that happens to equal 'a' or 'A', so folding must treat a two-byte
    // character as one unit. Missing files, a path through a file and UNC names give nullopt.
    const Case cases[] = {
        {WindowsForm(root / "images" / "LOGO.bmp"), root / "Images" / "Logo.BMP"},
        {"images\\logo.bmp", root / "Images" / "Logo.BMP"},
        {"d:images/logo.bmp", root / "Images" / "Logo.BMP"},
        {".\\Images\\..\\IMAGES\\\\Logo.bmp", root / "Images" / "Logo.BMP"},
        {"\xC7\xD1\xB1\xDB\xC6\xFA\xB4\xF5\\\xC6\xC4\xC0\xCF.JPG", root / "한글폴더" / "파일.jpg"},
        {"Images", root / "Images"},
        {"\x81\x61.TXT", root / "\xEA\xB0\xB5.txt"},
        {"\x81\x41.txt", std::nullopt},  // another syllable, not a case variant
        {"images\\missing.bmp", std::nullopt},
        {"images\\logo.bmp\\deeper", std::nullopt},
        {"\\\\server\\share\\logo.bmp", std::nullopt},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's input path.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ResolveWindowsPath(c.path, root), c.expected);
    }
}

// An exact spelling wins; without one, "b.txt" falls to "B.txt", which sorts before "b.TXT"
// because 'B' (0x42) comes before 'b' (0x62).
TEST(PathsTest, ExactNameWinsOverCaseVariants) {
    TempFolder dir;
    Touch(dir.Path() / "a.txt");
    Touch(dir.Path() / "A.txt");
    Touch(dir.Path() / "B.txt");
    Touch(dir.Path() / "b.TXT");
    EXPECT_EQ(ResolveWindowsPath("A.txt", dir.Path()), dir.Path() / "A.txt");
    EXPECT_EQ(ResolveWindowsPath("a.txt", dir.Path()), dir.Path() / "a.txt");
    EXPECT_EQ(ResolveWindowsPath("b.txt", dir.Path()), dir.Path() / "B.txt");  // first by name
}

TEST(PathsTest, Cp949NamesCrossTheFileSystemEdge) {
    EXPECT_EQ(platform::PathFromCp949("\xC7\xD1\xB1\xDB.kvd"), fs::path("한글.kvd"));
    EXPECT_EQ(platform::PathToCp949("한글.kvd"), "\xC7\xD1\xB1\xDB.kvd");
    // Bytes that are no character survive both ways.
    const std::string odd = "a\x80\xC7";
    EXPECT_EQ(platform::PathToCp949(platform::PathFromCp949(odd)), odd);
    // A character that CP949 cannot hold is written as '?'.
    EXPECT_EQ(platform::PathToCp949("x😀.txt"), "x?.txt");
}

// The override folder is created on demand. An empty override counts as none, so the home falls
// back to the folder of the test executable.
TEST(PathsTest, WorkingHomeFollowsTheOverrideElseTheExecutable) {
    TempFolder dir;
    {
        ScopedEnv home("TOVIK_HOME", (dir.Path() / "home").string());
        EXPECT_EQ(platform::WorkingHome(), dir.Path() / "home");
        EXPECT_TRUE(fs::is_directory(dir.Path() / "home"));
    }
    ScopedEnv home("TOVIK_HOME", "");
    EXPECT_EQ(platform::WorkingHome(), platform::ExecutableDir());  // the build folder is writable
    EXPECT_TRUE(fs::exists(platform::ExecutableDir() / "tests_platform"));
}

// The override folder is created with mode 0700; the 0777 mask drops the file-type bits before the
// compare.
TEST(PathsTest, RuntimeDirIsPrivateAndNeverALink) {
    TempFolder dir;
    {
        ScopedEnv env("TOVIK_RUNTIME_DIR", (dir.Path() / "run").string());
        const fs::path run = platform::RuntimeDir();
        EXPECT_EQ(run, dir.Path() / "run");
        struct stat st;
        ASSERT_EQ(::stat(run.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    {
        // A session folder that is not there falls back to a private folder in /tmp.
        ScopedEnv env("TOVIK_RUNTIME_DIR", "");
        // A session folder that is absent is not created; the fallback is named after the user id.
        ScopedEnv xdg("XDG_RUNTIME_DIR", (dir.Path() / "absent").string());
        EXPECT_EQ(platform::RuntimeDir(),
                  fs::path("/tmp/miravelltone-tovik-" + std::to_string(::getuid())));
        EXPECT_FALSE(fs::exists(dir.Path() / "absent"));
    }
    // The link points at the existing "run" folder, so the refusal comes from the link itself and
    // not from a missing target.
    fs::create_symlink(dir.Path() / "run", dir.Path() / "link");
    ScopedEnv env("TOVIK_RUNTIME_DIR", (dir.Path() / "link").string());
    EXPECT_THROW(platform::RuntimeDir(), platform::FileException);
}

}  // namespace
