/*
 * Shows the event history in a read-only, unwrapped text box on a property page, with Clear and
 * Save buttons enabled only while the box holds text. AddEvent appends a line and scrolls to it.
 * Save asks for a path through the file dialog and writes History(), the text with CRLF line ends,
 * through WmHistoryFile. When the write fails, the reason it reports is shown in a message box.
 */
#include "wmapp/status/WmHistoryPage.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "wmapp/status/WmHistoryFile.h"
#include "wmapp/window/CIntlFileDialog.h"

namespace {

constexpr unsigned IDS_MAIN_CAPTION = 8102;

const WmLabel kLabels[] = {
    {WmHistoryPage::IDC_CLEAR, WmHistoryPage::IDS_CLEAR}, {WmHistoryPage::IDC_SAVE, WmHistoryPage::IDS_SAVE}, {0, 0}};

}  // namespace

WmHistoryPage::WmHistoryPage(QWidget* parent) : WmAppPropPage(IDS_CAPTION, parent) {
    auto* outer = new QVBoxLayout(this);
    m_history = new QPlainTextEdit(this);
    m_history->setReadOnly(true);
    m_history->setLineWrapMode(QPlainTextEdit::NoWrap);
    AddControl(IDC_HISTORY, m_history);
    outer->addWidget(m_history, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* clear = new QPushButton(this);
    auto* save = new QPushButton(this);
    AddControl(IDC_CLEAR, clear);
    AddControl(IDC_SAVE, save);
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    buttons->addWidget(clear);
    buttons->addWidget(save);
    outer->addLayout(buttons);
    // The buttons are set for the empty box at once, before OnInitDialog runs.
    UpdateButtons();
}

WmHistoryPage::~WmHistoryPage() = default;

bool WmHistoryPage::OnInitDialog() {
    ApplyLabels(kLabels);
    // The box is named after the page for assistive tools; it has no label of its own.
    m_history->setAccessibleName(Caption());
    UpdateButtons();
    return true;
}

void WmHistoryPage::AddEvent(const QString& text) {
    m_history->appendPlainText(text);
    // Scrolls to the bottom so the newest event stays in view.
    m_history->verticalScrollBar()->setValue(m_history->verticalScrollBar()->maximum());
    UpdateButtons();
}

QString WmHistoryPage::History() const {
    // The raw text keeps every character of the events (the plain text would turn non-breaking
    // spaces into spaces); lines are the document's blocks.
    QString text = m_history->document()->toRawText();
    // Blocks in the raw text are separated by the paragraph separator character, so two events
    // become "first\r\nsecond", with no break after the last one.
    text.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
    return text;
}

void WmHistoryPage::OnClear() {
    m_history->clear();
    UpdateButtons();
}

void WmHistoryPage::OnSave() {
    // Nothing is asked or written when the box is empty.
    if (m_history->document()->isEmpty()) return;
    const ResourceChain& chain = ResourceChain::Instance();
    CIntlFileDialog dialog(
        false, QStringLiteral("txt"), QString(),
        CIntlFileDialog::OFN_HIDEREADONLY | CIntlFileDialog::OFN_OVERWRITEPROMPT | CIntlFileDialog::OFN_PATHMUSTEXIST,
        chain.LoadString(IDS_TEXT_FILTER), this);
    // Cancelling the dialog writes nothing.
    if (dialog.DoModal() != CIntlFileDialog::IDOK) return;
    const QString path = dialog.GetPathName();
    QString reason;
    // The message names the path with native separators, together with the system's reason.
    if (!WmHistoryFile::Write(path, History(), &reason))
        MessageBox::Show(chain.LoadString(IDS_MAIN_CAPTION),
                         chain.FormatString(IDS_SAVE_FAILED, {QDir::toNativeSeparators(path), reason}),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Error, this);
}

// Refreshing has nothing to read again: the box changes only through AddEvent and OnClear.
void WmHistoryPage::RefreshPage() { EnsureInitialized(); }

void WmHistoryPage::UpdateButtons() {
    // Uses the same test as OnSave's guard, so both buttons are disabled exactly when Save would
    // do nothing.
    const bool any = !m_history->document()->isEmpty();
    EnableControl(IDC_CLEAR, any);
    EnableControl(IDC_SAVE, any);
}
