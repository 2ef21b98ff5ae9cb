// The church-database command end to end: F7 starts the stand-in scripture program, which
// writes the exchange file and answers over the editor's socket.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QSettings>
#include <QTest>
#include <fstream>

#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/frame/command_ids.h"
#include "app/scripture/scripture_commands.h"
#include "app/scripture/scripture_link.h"
#include "app/view/vexal_view.h"
#include "app/view/view_commands.h"
#include "devices/options.h"
#include "devices/working_folders.h"
#include "model/editor_hooks.h"
#include "model/page.h"
#include "model/page_object.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"
#include "tests/app/frame_fixture.h"

namespace {

// Verses with page breaks and Korean text, as the program would write them.
const std::string kVersesUtf8 =
    "태초에 하나님이 천지를 창조하시니라\r\n"
    "땅이 혼돈하고 공허하며\r\n"
    "//\r\n"
    "In the beginning God created the heaven and the earth.\r\n";

class ScriptureTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        const QString system = QString::fromStdString((m_settings.Path() / "system").string());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system);
        SetAppContext(&g_appContext);
        // The exchange file lives in the work folder: one per test, so that tests running
        // side by side never read each other's verses.
        m_oldTempDir = g_tempDir;
        g_tempDir = m_docs.Path();
        m_log = m_docs.Path() / "fake.log";
        qputenv("FAKE_SCRIPTURE_LOG", QByteArray::fromStdString(m_log.string()));
        qunsetenv("FAKE_SCRIPTURE_SOURCE");
        qunsetenv("FAKE_SCRIPTURE_LPARAM");
        CMainFrame& frame = MakeFrame();
        InstallScriptureLink(frame);
        frame.installEventFilter(&m_answers);  // asked before the link's filter, installed earlier
        ASSERT_TRUE(frame.NewDocument());
        frame.activateWindow();
        QApplication::setActiveWindow(&frame);
        // A new document gets its first page when the view goes to it.
        g_appContext.GoToPage(0);
        ASSERT_EQ(Doc().GetPageCount(), 1);
        std::filesystem::remove(g_tempDir / "bible.txt");
    }
    void TearDown() override {
        std::filesystem::remove(g_tempDir / "bible.txt");
        FrameTest::TearDown();  // the frame takes the link and the program with it
        SetAppContext(nullptr);
        g_options.UseMarginforTextImport = 0;
        g_tempDir = m_oldTempDir;
    }

    static void Configure(const QString& program) {
        QSettings settings(QSettings::SystemScope, "Orvane", "Lectorium");
        settings.setValue("FindExeFilename", program);
    }
    CVexalView& View() { return *m_frame->ActiveView(); }
    CVexalDoc& Doc() { return *View().GetDocument(); }
    void PressF7() {
        m_frame->UpdateCommandUi();
        QTest::keyClick(m_frame.get(), Qt::Key_F7);
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    int Count(const std::string& line) const {
        const auto lines = LogLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
        const auto path = m_docs.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Cp949(const std::string& utf8) { return *platform::cp949::FromUtf8(utf8); }
    // Every text object's text of the pages, page by page.
    static std::vector<std::string> Texts(const CVexalDoc& doc) {
        std::vector<std::string> texts;
        for (int p = 0; p < doc.GetPageCount(); ++p) {
            const CPage& page = *doc.GetPage(p);
            std::string text;
            for (int i = 0; i < page.CountObjectsOfType(OBJ_TEXT); ++i)
                text += page.GetObjectOfType(i, OBJ_TEXT)->GetText() + "|";
            texts.push_back(text);
        }
        return texts;
    }

    // Counts the program's answers as the frame is handed them, before the link's own filter
    // acts on them: an answer is in once its count has gone up and the event loop came back.
    class AnswerCounter : public QObject {
    public:
        int count = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (CPrivateMessageEvent::MessageOf(event) == WM_USER_SCRIPTURE) ++count;
            return false;
        }
    };
    // Waits until the frame has acted on `answers` answers in all. A busy machine may deliver
    // the program's answer well after the program said it had sent it.
    bool AnswersHandled(int answers) {
        return ProcessEventsUntil([&] { return m_answers.count >= answers; }, 2000000);
    }

    std::filesystem::path m_log;
    std::filesystem::path m_oldTempDir;
    AnswerCounter m_answers;
};

TEST_F(ScriptureTest, F7StartsTheProgramOnceAndThenOnlyBringsItForward) {
    Configure(FAKE_SCRIPTURE_PATH);
    ASSERT_TRUE(m_frame->QueryCommand(cmd::kScriptureSearch).enabled);
    PressF7();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Count("answered") == 1; }, 2000000));
    const std::string exchange = (g_tempDir / "bible.txt").string();
    const auto lines = LogLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "args 3");
    EXPECT_EQ(lines[1], std::string("arg ") + FAKE_SCRIPTURE_PATH);
    EXPECT_EQ(lines[2], "arg " + m_frame->windowTitle().toStdString());
    EXPECT_EQ(lines[3], "arg " + exchange);
    EXPECT_NE(g_sysState.hScriptureWnd, 0);
    // The answer came without an exchange file: nothing changes and nothing is shown.
    ASSERT_TRUE(AnswersHandled(1));
    EXPECT_EQ(Doc().GetPageCount(), 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    PressF7();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Count("request activate") == 1; }, 2000000));
    EXPECT_EQ(Count("args 3"), 1);  // not started again

    const intptr_t handle = g_sysState.hScriptureWnd;
    m_frame.reset();
    EXPECT_EQ(Count("request close"), 1);
    EXPECT_EQ(g_sysState.hScriptureWnd, 0);
    EXPECT_NE(handle, 0);
}

TEST_F(ScriptureTest, WithoutTheSettingNothingStartsAndAnswersChangeNothing) {
    EXPECT_FALSE(m_frame->QueryCommand(cmd::kScriptureSearch).enabled);
    PressF7();
    QTest::qWait(100);
    EXPECT_FALSE(std::filesystem::exists(m_log));
    EXPECT_EQ(g_sysState.hScriptureWnd, 0);
    // An answer that arrives anyway, with no exchange file, leaves the document alone.
    std::filesystem::remove(g_tempDir / "bible.txt");
    PostPrivateMessage(m_frame.get(), WM_USER_SCRIPTURE, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(Doc().GetPageCount(), 1);
    EXPECT_FALSE(Doc().CanUndo());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ScriptureTest, SomeoneElseCannotAnswerInThePlaceOfTheProgram) {
    Configure(FAKE_SCRIPTURE_PATH);
    PressF7();
    ASSERT_TRUE(AnswersHandled(1));  // the program's own answer, before there is a file
    ASSERT_EQ(Doc().GetPageCount(), 1);
    std::ofstream(g_tempDir / "bible.txt", std::ios::binary) << kVersesUtf8;
    QLocalSocket intruder;
    intruder.connectToServer(GetScriptureLink()->ServerName());
    ASSERT_TRUE(intruder.waitForConnected(1000));
    intruder.write("7000 1\n");
    intruder.flush();
    ProcessEventsUntil([&] { return intruder.state() == QLocalSocket::UnconnectedState; }, 2000000);
    EXPECT_EQ(intruder.state(), QLocalSocket::UnconnectedState);
    QApplication::processEvents();
    EXPECT_EQ(m_answers.count, 1);
    EXPECT_EQ(Doc().GetPageCount(), 1);
    EXPECT_EQ(Doc().GetPage(0)->GetEffect().type, PAGE_CUT);
}

TEST_F(ScriptureTest, CrawlAnswerInsertsPagesRestoresTheMarginSettingAndUndoesAtOnce) {
    Configure(FAKE_SCRIPTURE_PATH);
    const auto source = WriteFile("verses-949.txt", Cp949(kVersesUtf8));
    qputenv("FAKE_SCRIPTURE_SOURCE", QByteArray::fromStdString(source.string()));
    qputenv("FAKE_SCRIPTURE_LPARAM", "1");
    g_options.UseMarginforTextImport = 1;
    EXPECT_EQ(Doc().GetPage(0)->GetEffect().type, PAGE_CUT);
    PressF7();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Doc().GetPageCount() > 1; }, 2000000));
    const int count = Doc().GetPageCount();
    EXPECT_GE(count, 2);
    EXPECT_EQ(g_options.UseMarginforTextImport, 1);
    // The template page became a crawl page before the text went in front of it.
    EXPECT_EQ(Doc().GetPage(count - 1)->GetEffect().type, PAGE_CRAWL);
    EXPECT_EQ(Doc().GetPage(0)->GetEffect().type, PAGE_CRAWL);
    EXPECT_EQ(View().GetCurrentPageIndex(), 0);  // the first inserted page is shown
    EXPECT_NE(Texts(Doc())[0].find(Cp949("태초에")), std::string::npos);
    EXPECT_TRUE(Doc().IsModified());

    ASSERT_TRUE(View().DoCommand(viewcmd::kUndo));
    EXPECT_EQ(Doc().GetPageCount(), 1);
    EXPECT_EQ(Doc().GetPage(0)->CountObjectsOfType(OBJ_TEXT), 0);
}

TEST_F(ScriptureTest, ByteOrderMarkedFilesImportLikeCodePage949) {
    // Each file into a one-page document of its own, through the same kind of view.
    const auto import = [&](const char* name, const std::string& bytes) {
        CVexalDoc doc;
        doc.GetPages().InsertNewPage(0);
        CVexalView view(&doc, m_frame.get());
        g_appContext.SetActiveView(&view);
        const bool read = InsertScriptureText(view, WriteFile(name, bytes));
        g_appContext.SetActiveView(nullptr);
        EXPECT_TRUE(read);
        return Texts(doc);
    };
    const auto expected = import("plain.txt", Cp949(kVersesUtf8));
    ASSERT_EQ(expected.size(), 3u);  // two text pages and the template
    EXPECT_NE(expected[0].find(Cp949("하나님이")), std::string::npos);
    EXPECT_NE(expected[1].find("In the beginning"), std::string::npos);

    std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
    for (QChar c : QString::fromStdString(kVersesUtf8)) {
        const char low = static_cast<char>(c.unicode() & 0xFF),
                   high = static_cast<char>(c.unicode() >> 8);
        utf16le += {low, high};
        utf16be += {high, low};
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"utf8-bom.txt", "\xEF\xBB\xBF" + kVersesUtf8},
                 {"utf16le.txt", utf16le},
                 {"utf16be.txt", utf16be}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(c.name, c.bytes), expected);
    }
}

TEST_F(ScriptureTest, MissingExchangeFileIsIgnored) {
    EXPECT_FALSE(InsertScriptureText(View(), m_docs.Path() / "absent.txt"));
    EXPECT_EQ(Doc().GetPageCount(), 1);
    EXPECT_FALSE(Doc().CanUndo());
}

}  // namespace
