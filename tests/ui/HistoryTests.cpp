// The Events History page: appending, clearing, and saving through the file dialog and message box
// services, byte for byte, with the failures a user can meet.
#include <QAbstractButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "UiFixture.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "wmapp/status/WmHistoryFile.h"
#include "wmapp/status/WmHistoryPage.h"

namespace {

// Binary mode keeps the saved CRLF pairs exactly as written.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Sets LC_CTYPE for one test and puts the old one back.
class CtypeLocale {
public:
    // The old name is copied into a string, because the pointer setlocale returns can be
    // overwritten by the next call. Ok() is false when the requested locale is not available, and
    // the destructor restores the old name in every case.
    explicit CtypeLocale(const char* name) : m_old(std::setlocale(LC_CTYPE, nullptr)) {
        m_ok = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~CtypeLocale() { std::setlocale(LC_CTYPE, m_old.c_str()); }
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

// The file dialog hook records each request and hands out the queued answers in order, returning
// nullopt (a cancel) once the queue is empty. Only Yes/No boxes get boxAnswer; every other box
// gets Ok. The page is initialized before each test.
class HistoryTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        FileDialog::SetTestHook([this](const FileDialog::Request& request) -> std::optional<QString> {
            requests.push_back(request);
            if (answers.empty()) return std::nullopt;
            std::optional<QString> answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return request.buttons == MessageBox::Buttons::YesNo ? boxAnswer : MessageBox::Answer::Ok;
        });
        page.EnsureInitialized();
    }

    void TearDown() override {
        FileDialog::SetTestHook({});
        MessageBox::SetTestHook({});
        UiTest::TearDown();
    }

    void Press(int id) {
        auto* button = page.ControlAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        // Clicking a disabled button does nothing in Qt, so a disabled one fails here rather than
        // silently skipping the action.
        ASSERT_TRUE(button->isEnabled()) << id;
        button->click();
    }

    std::vector<FileDialog::Request> requests;
    std::vector<std::optional<QString>> answers;
    std::vector<MessageBox::Request> boxes;
    MessageBox::Answer boxAnswer = MessageBox::Answer::Yes;
    WmHistoryPage page;
};

}  // namespace

TEST_F(HistoryTest, AppendShowsTheLastLineAndClearStartsAfresh) {
    page.resize(300, 120);
    // Two hundred lines overflow a 300 by 120 page, so the scroll bar has a range, and appending
    // must leave it at the bottom.
    for (int i = 0; i < 200; ++i) page.AddEvent(QStringLiteral("WC_EVENT_SCAN_DONE: %1").arg(i));
    const QScrollBar* bar = page.ControlAs<QPlainTextEdit>(WmHistoryPage::IDC_HISTORY)->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(page.History().startsWith(QStringLiteral("WC_EVENT_SCAN_DONE: 0\r\nWC_EVENT_SCAN_DONE: 1\r\n")));
    EXPECT_TRUE(page.History().endsWith(QStringLiteral("\r\nWC_EVENT_SCAN_DONE: 199")));

    Press(WmHistoryPage::IDC_CLEAR);
    EXPECT_FALSE(page.IsControlEnabled(WmHistoryPage::IDC_CLEAR));
    EXPECT_FALSE(page.IsControlEnabled(WmHistoryPage::IDC_SAVE));
    page.AddEvent(QStringLiteral("WC_EVENT_LINK_UP"));
    EXPECT_EQ(page.History(), "WC_EVENT_LINK_UP");
    EXPECT_TRUE(page.IsControlEnabled(WmHistoryPage::IDC_CLEAR));
    EXPECT_TRUE(page.IsControlEnabled(WmHistoryPage::IDC_SAVE));
}

// The three lines hold characters outside ASCII. In the "C" locale each one is written as '?',
// while under C.UTF-8 they come out as UTF-8 bytes. The separators stay CRLF either way.
TEST_F(HistoryTest, SaveWritesTheLinesByteForByteInTheLocalesCharacters) {
    page.AddEvent(QStringLiteral("WC_EVENT_LINK_UP: Caf\u00e9 \u20ac"));
    page.AddEvent(QStringLiteral("WC_EVENT_AUTH_SUCCESS"));
    page.AddEvent(QStringLiteral("WC_EVENT_LINK_UP: Home\u00a0Net"));
    const struct {
        const char* locale;
        std::string bytes;
    } cases[] = {
        {"C", "WC_EVENT_LINK_UP: Caf? ?\r\nWC_EVENT_AUTH_SUCCESS\r\nWC_EVENT_LINK_UP: Home?Net"},
        {"C.UTF-8",
         "WC_EVENT_LINK_UP: Caf\xc3\xa9 \xe2\x82\xac\r\nWC_EVENT_AUTH_SUCCESS\r\nWC_EVENT_LINK_UP: Home\xc2\xa0Net"},
    };
    for (const auto& c : cases) {
        CtypeLocale locale(c.locale);
        ASSERT_TRUE(locale.Ok()) << c.locale;
        // &c - cases is the case index, 0 or 1, so each locale writes its own file.
        const std::string path = m_root + "/history-" + std::to_string(&c - cases);  // typed without the extension
        answers = {QString::fromStdString(path)};
        requests.clear();
        Press(WmHistoryPage::IDC_SAVE);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests[0].open);
        EXPECT_EQ(requests[0].defaultExtension, "txt");
        EXPECT_EQ(requests[0].filter, "Text files (*.txt)|*.txt||");
        EXPECT_TRUE(requests[0].initialName.isEmpty());
        // The path was typed without an extension, and the file is found with ".txt" added,
        // matching the request's default extension.
        EXPECT_EQ(ReadBytes(path + ".txt"), c.bytes) << c.locale;
        EXPECT_TRUE(boxes.empty());
    }
    // Only the saved files are left: no temporary file beside them.
    EXPECT_EQ(QDir(QString::fromStdString(m_root)).entryList({QStringLiteral("history-*")}, QDir::Files).size(), 2);
}

TEST_F(HistoryTest, SavingOverAFileAsksFirst) {
    page.AddEvent(QStringLiteral("WC_EVENT_LINK_UP"));
    const std::string path = m_root + "/old.txt";
    std::ofstream(path) << "old text";
    const QString qpath = QString::fromStdString(path);

    // No: the dialog is offered again, proposing the same file; its Cancel keeps the old file.
    boxAnswer = MessageBox::Answer::No;
    // The answer No brings the dialog back with the same file proposed, and the queued nullopt
    // then cancels it. The old contents survive.
    answers = {qpath, std::nullopt};
    Press(WmHistoryPage::IDC_SAVE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MessageBox::Buttons::YesNo);
    EXPECT_EQ(boxes[0].text, S(2790).replace(QStringLiteral("%s"), qpath));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].initialName, qpath);
    EXPECT_EQ(ReadBytes(path), "old text");

    boxAnswer = MessageBox::Answer::Yes;
    answers = {qpath};
    Press(WmHistoryPage::IDC_SAVE);
    // Yes overwrites the file with the single line, without a trailing CRLF.
    EXPECT_EQ(ReadBytes(path), "WC_EVENT_LINK_UP");
}

TEST_F(HistoryTest, SaveFailureNamesFileAndReasonAndChangesNothing) {
    page.AddEvent(QStringLiteral("WC_EVENT_LINK_UP"));
    page.AddEvent(QStringLiteral("WC_EVENT_LINK_DOWN"));
    const std::string folder = m_root + "/folder.txt";
    std::filesystem::create_directories(folder);
    // Root writes into any folder of its own; the kernel's sysfs takes no new files from anyone.
    std::string unwritable = m_root + "/locked";
    std::filesystem::create_directories(unwritable);
    ::chmod(unwritable.c_str(), 0555);
    // Root ignores the folder's mode bits, so /sys is used instead.
    if (::geteuid() == 0) unwritable = "/sys";
    // What the system says to anyone making a file there (refused, or a read-only mount).
    const int probe = ::open((unwritable + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // errno is read right after the probe, before any other call can change it, so the expected
    // reason matches whatever this system reports.
    const int refused = errno;
    ASSERT_LT(probe, 0) << unwritable << " takes new files";
    // A link to a device that takes no bytes: the save goes through the link and fails writing.
    std::filesystem::create_symlink("/dev/full", m_root + "/full.txt");
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {unwritable + "/history.txt", refused},  // cannot be created
        {m_root + "/gone/history.txt", ENOENT},  // folder removed meanwhile
        {folder, EISDIR},                        // a folder, not a file
        {m_root + "/full.txt", ENOSPC},          // cannot be written
    };
    for (const auto& c : cases) {
        boxes.clear();
        answers = {QString::fromStdString(c.path)};
        Press(WmHistoryPage::IDC_SAVE);
        // folder.txt and full.txt already exist, so an overwrite question answered Yes may come
        // first. The search skips it and finds the Ok-only error box.
        const auto failure = std::find_if(boxes.begin(), boxes.end(), [](const MessageBox::Request& box) {
            return box.buttons == MessageBox::Buttons::Ok;
        });
        ASSERT_NE(failure, boxes.end()) << c.path;
        EXPECT_EQ(failure->icon, MessageBox::Icon::Error);
        EXPECT_EQ(failure->text,
                  ResourceChain::Instance().FormatString(
                      2791, {QString::fromStdString(c.path), QString::fromLocal8Bit(std::strerror(c.error))}))
            << c.path;
        EXPECT_EQ(page.History(), "WC_EVENT_LINK_UP\r\nWC_EVENT_LINK_DOWN");
        EXPECT_TRUE(page.IsControlEnabled(WmHistoryPage::IDC_SAVE));
    }
    // No part-written file is left in the folder or in the locked directory.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(std::filesystem::is_empty(m_root + "/locked"));
}
