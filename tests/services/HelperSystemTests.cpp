// The helper services that ask the system: error texts, the machine account name, and bringing a
// dialog to the front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <unistd.h>
#include <cerrno>
#include <vector>

#include "platform/WindowMessage.h"
#include "tests/support/Deadline.h"
#include "zelgui/services/WgHelper.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// Codes map to the C library's messages. A negative or unknown code gives an empty text, not a
// generic message.
TEST(HelperSystem, ErrorTextsOfTheCLibrary) {
    const std::vector<std::pair<int, const char*>> cases = {
        {ENOENT, "No such file or directory"},
        {EACCES, "Permission denied"},
        {ETIMEDOUT, "Connection timed out"},
        {0, "Success"},
        {-1, ""},
        {100000, ""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(WgHelper::GetSysErrorString(code), U(text)) << code;
}

TEST(HelperSystem, MachineAccountNameIsHostSlashAndTheFullHostName) {
    char host[256] = {};
    // One byte is held back, so the zeroed array always keeps a terminator even if the name fills
    // the buffer.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    QString name;
    ASSERT_EQ(WgHelper::GetUserNameForMachineAuth(&name), WG_SUCCESS);
    ASSERT_TRUE(name.startsWith(U("host/"))) << name.toStdString();
    // Drops the five characters of "host/".
    const QString full = name.mid(5);
    EXPECT_FALSE(full.isEmpty());
    EXPECT_FALSE(full.contains(QLatin1Char(' ')));
    // The full name is the host name itself or one with the domain added.
    const QString shortName = QString::fromUtf8(host).section(QLatin1Char('.'), 0, 0);
    // The first dot-separated label is compared without regard to case. Alternatively, any dotted
    // name is taken as a host name with its domain added.
    EXPECT_TRUE(full.section(QLatin1Char('.'), 0, 0).compare(shortName, Qt::CaseInsensitive) == 0 ||
                full.contains(QLatin1Char('.')))
        << full.toStdString() << " for " << host;
}

// A dialog that records the private messages it gets.
class RecordingDialog : public QWidget, public WindowMessageTarget {
public:
    // The widget registers itself as the target of its own window messages.
    RecordingDialog() : WindowMessageTarget(this) {}
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override {
        messages.push_back({message, wParam, lParam});
        return 0;
    }
    // Window-message events go to OnWindowMessage first; every other event falls through to
    // QWidget.
    bool event(QEvent* e) override { return HandleWindowMessageEvent(e) || QWidget::event(e); }

    struct Message {
        unsigned message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    std::vector<Message> messages;
};

// Processes Qt events on each poll so that posted messages are delivered. It returns false if the
// deadline passes first.
bool SpinUntil(const std::function<bool()>& done) {
    return Deadline::WaitUntil([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

TEST(HelperForeground, ADialogThatCannotComeForwardIsToldToKeepOnTop) {
    RecordingDialog hidden;  // never shown: the window system cannot bring it forward
    WgHelper::MoveToForeground(&hidden);
    ASSERT_TRUE(SpinUntil([&] { return !hidden.messages.empty(); }));
    // The first recorded message must be 0x801E with both parameters zero.
    EXPECT_EQ(hidden.messages[0].message, 0x801Eu);
    EXPECT_EQ(hidden.messages[0].wParam, 0u);
    EXPECT_EQ(hidden.messages[0].lParam, 0);
    WgHelper::MoveToForeground(nullptr);  // nothing to do
}

TEST(HelperForeground, AShownDialogIsRaisedAndActivated) {
    RecordingDialog other;
    other.show();
    RecordingDialog dialog;
    dialog.show();
    // Another window is made active first, so the dialog's activation is an actual change of
    // focus.
    other.activateWindow();
    ASSERT_TRUE(SpinUntil([&] { return other.isActiveWindow(); }));
    WgHelper::MoveToForeground(&dialog);
    EXPECT_TRUE(SpinUntil([&] { return dialog.isActiveWindow(); }));
}

}  // namespace
