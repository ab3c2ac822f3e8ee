/*
 * Set, Registered, Ask and Withdraw all take one mutex, so a prompt is only called while no other
 * thread can swap it out.
 */
#include "zelcore/nm/NmPromptSlot.h"

#include <utility>

void NmPromptSlot::Set(WcCredentialPrompt* prompt) {
    std::lock_guard lock(m_mutex);
    m_prompt = prompt;
}

bool NmPromptSlot::Registered() {
    std::lock_guard lock(m_mutex);
    return m_prompt != nullptr;
}

bool NmPromptSlot::Ask(const WcCredentialRequest& request, WcCredentialReply reply) {
    std::lock_guard lock(m_mutex);
    if (!m_prompt) return false;
    // The prompt must not call back into this slot from its own Ask or Withdraw, because the
    // non-recursive lock is still held.
    m_prompt->Ask(request, std::move(reply));
    return true;
}

void NmPromptSlot::Withdraw(uint64_t requestId) {
    std::lock_guard lock(m_mutex);
    if (m_prompt) m_prompt->Withdraw(requestId);
}
