#pragma once
// What the question about the system's wireless service asks of the program: whether this user may
// control the service, the Yes/No dialog, a plain message, the "don't ask again" setting and the
// take-over of the adapter. The program implements it over its adapter context
// (WmZeroConfigPromptConfig); tests hand in their own.
#include <QString>

class WmZeroConfigPrompt;

class WmZeroConfigPromptContext {
public:
    virtual ~WmZeroConfigPromptContext();

    virtual bool CanControlZeroConfigService() = 0;
    // Runs the Yes/No dialog over the prompt, which it tells the answer; returns the dialog's result
    // (QDialog::Accepted after a Yes that took the adapter).
    virtual int RunDialog(WmZeroConfigPrompt& prompt) = 0;
    // A message box with the program's caption; warning chooses its icon.
    virtual void ShowMessage(const QString& text, bool warning) = 0;
    // Stores that the question is not to be asked again (NoZeroConfigMsg = 1 for this user).
    virtual bool SetNoZeroConfigMsg() = 0;
    // Takes the adapter from the service; false when there is no adapter or the library refused.
    virtual bool TakeAdapter() = 0;
};
