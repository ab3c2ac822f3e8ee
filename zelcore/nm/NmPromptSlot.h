#pragma once
// The login prompt the program registered with the library (WcRegisterCredentialPrompt), one per
// process. Ask and Withdraw run under the slot's lock, so taking the prompt back waits until no
// call runs on it any more and the program may then destroy it. Any thread.
#include <mutex>

#include "zelcore/WcCredentialPrompt.h"

class NmPromptSlot {
public:
    void Set(WcCredentialPrompt* prompt);
    bool Registered();
    // False when no prompt is registered (the reply is then never called).
    bool Ask(const WcCredentialRequest& request, WcCredentialReply reply);
    void Withdraw(uint64_t requestId);

private:
    std::mutex m_mutex;
    WcCredentialPrompt* m_prompt = nullptr;
};
