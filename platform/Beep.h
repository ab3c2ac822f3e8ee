#pragma once
// The system error beep. Every beep goes through Error, so tests can hear it: a hook installed by a
// test sees each beep instead of the sound card. For the user-interface thread, like every window.
#include <functional>

class Beep {
public:
    using Hook = std::function<void()>;

    static void Error();
    // Replaces the real beep for tests; an empty hook removes it.
    static void SetTestHook(Hook hook);
};
