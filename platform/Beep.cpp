/*
 * Sounds the application beep on error, unless a test hook is set, which runs instead.
 */
#include "platform/Beep.h"

#include <QApplication>

namespace {

Beep::Hook& TestHook() {
    static Beep::Hook hook;
    return hook;
}

}  // namespace

void Beep::Error() {
    if (TestHook()) {
        TestHook()();
        return;
    }
    QApplication::beep();
}

void Beep::SetTestHook(Hook hook) { TestHook() = std::move(hook); }
