/*
 * A dialog whose label is buddied to an edit of the given type; the constructor installs hooks
 * that record each message box request and answer it Ok, count beeps, and seed the clipboard with
 * known text. The destructor clears both hooks. Tests read the public fields directly.
 */
#pragma once
// A dialog holding one secret edit under its label, with the message boxes and beeps it causes
// recorded instead of shown or sounded.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Beep.h"
#include "platform/MessageBox.h"

template <class Edit>
class EditFixture {
public:
    EditFixture() {
        auto* layout = new QVBoxLayout(&dialog);
        label = new QLabel(QStringLiteral("WEP Key 1:"), &dialog);
        edit = new Edit(&dialog);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        MessageBox::SetTestHook([this](const MessageBox::Request& request) {
            boxes.push_back(request);
            return MessageBox::Answer::Ok;
        });
        Beep::SetTestHook([this] { ++beeps; });
        QApplication::clipboard()->setText(QStringLiteral("clipboard before"));
    }
    ~EditFixture() {
        MessageBox::SetTestHook({});
        Beep::SetTestHook({});
    }

    // The paste goes through the edit's own Ctrl+V key handling, with the clipboard set just
    // beforehand, rather than through a direct call.
    void Paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    QDialog dialog;
    QLabel* label = nullptr;
    Edit* edit = nullptr;
    std::vector<MessageBox::Request> boxes;
    int beeps = 0;
};
