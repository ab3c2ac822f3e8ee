#pragma once
// The Events History page: the adapter's event lines of this run, oldest first, with Clear and
// Save. Nothing is kept across runs; the window appends each event as it arrives.
#include <QString>

#include "wmapp/window/WmAppPropPage.h"

class QPlainTextEdit;
class QPushButton;

class WmHistoryPage : public WmAppPropPage {
    Q_OBJECT
public:
    static constexpr unsigned IDS_CAPTION = 162;
    static constexpr unsigned IDS_CLEAR = 2725;
    static constexpr unsigned IDS_SAVE = 2726;
    static constexpr unsigned IDS_SAVE_FAILED = 2791;
    static constexpr unsigned IDS_TEXT_FILTER = 2792;
    static constexpr int IDC_HISTORY = 1210;
    static constexpr int IDC_CLEAR = 1211;
    static constexpr int IDC_SAVE = 1209;

    explicit WmHistoryPage(QWidget* parent = nullptr);
    ~WmHistoryPage() override;

    // Appends one event line and shows the last line.
    void AddEvent(const QString& text);
    // The history, lines separated by CR LF, no line end after the last one.
    QString History() const;
    void OnClear();
    // Asks for a file and writes the history to it; a failure is shown and changes nothing.
    void OnSave();

    // Nothing to recompute: the history only grows by AddEvent.
    void RefreshPage() override;

protected:
    bool OnInitDialog() override;

private:
    void UpdateButtons();

    QPlainTextEdit* m_history = nullptr;
};
