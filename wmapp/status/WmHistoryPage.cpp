#include "wmapp/status/WmHistoryPage.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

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
    m_history->verticalScrollBar()->setValue(m_history->verticalScrollBar()->maximum());
    UpdateButtons();
}

QString WmHistoryPage::History() const {
    QString text = m_history->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void WmHistoryPage::OnClear() {
    m_history->clear();
    UpdateButtons();
}

void WmHistoryPage::OnSave() {
    if (m_onSave && !m_history->document()->isEmpty()) m_onSave();
}

void WmHistoryPage::RefreshPage() { EnsureInitialized(); }

void WmHistoryPage::UpdateButtons() {
    const bool any = !m_history->document()->isEmpty();
    EnableControl(IDC_CLEAR, any);
    EnableControl(IDC_SAVE, any);
}
