#pragma once
// What the key dialog tests share: typing any text as key presses, and recording the message
// boxes and beeps a test causes instead of showing or sounding them.
#include <QString>
#include <QTest>

#include <vector>

#include "platform/Beep.h"
#include "platform/MessageBox.h"

class BoxRecorder {
public:
    BoxRecorder() {
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return MessageBox::Answer::Ok;
        });
        Beep::SetTestHook([this] { ++beeps; });
    }
    ~BoxRecorder() {
        MessageBox::SetTestHook({});
        Beep::SetTestHook({});
    }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<MessageBox::Request> boxes;
    int beeps = 0;
};

// Types text one key press per character, as a keyboard layout with those characters would;
// characters outside ASCII come as key presses carrying their text.
inline void TypeText(QWidget* widget, const QString& text) {
    for (char32_t code : text.toUcs4()) {
        if (code < 0x80) {
            QTest::keyClick(widget, static_cast<char>(code));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&code, 1), Qt::NoModifier);
        }
    }
}
