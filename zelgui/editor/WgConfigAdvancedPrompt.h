#pragma once
// The questions and notes the Advanced page's rules put to the user while the network type
// changes. The page answers through message boxes; tests answer from a script.
class WgConfigAdvancedPrompt {
public:
    virtual ~WgConfigAdvancedPrompt() = default;
    // A note with an OK button only.
    virtual void Tell(unsigned textId, unsigned captionId) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Ask(unsigned textId, unsigned captionId) = 0;
};
