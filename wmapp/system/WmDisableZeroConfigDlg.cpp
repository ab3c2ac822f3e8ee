/*
 * Builds the zero-config question dialog and routes both answers through WmZeroConfigPrompt. The
 * prompt supplies the text and receives each answer with the state of the don't-show box; the
 * dialog only closes with the result. Labels and the question are set on the first show from the
 * program.
 */
#include "wmapp/system/WmDisableZeroConfigDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "wmapp/system/WmZeroConfigPrompt.h"

namespace {

// Each row pairs a control id with a string number for ApplyLabels, the caption included.
const WmLabel kLabels[] = {{WmDialogBase::CAPTION_ID, WmDisableZeroConfigDlg::IDS_CAPTION},
                           {WmDisableZeroConfigDlg::IDC_DONT_SHOW, 2406},
                           {WmDisableZeroConfigDlg::IDYES, 6},
                           {WmDisableZeroConfigDlg::IDNO, 7},
                           {0, 0}};

}  // namespace

WmDisableZeroConfigDlg::WmDisableZeroConfigDlg(WmZeroConfigPrompt& prompt, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_prompt(prompt) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* text = new QLabel(this);
    text->setWordWrap(true);
    // The question can be selected with the mouse and copied, but it cannot be edited.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(380);
    AddControl(IDC_TEXT, text);
    outer->addWidget(text);
    auto* dontShow = new QCheckBox(this);
    AddControl(IDC_DONT_SHOW, dontShow);
    outer->addWidget(dontShow);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* yes = buttons->addButton(QDialogButtonBox::Yes);
    QPushButton* no = buttons->addButton(QDialogButtonBox::No);
    // Yes is the default button, so Enter answers Yes.
    yes->setDefault(true);
    AddControl(IDYES, yes);
    AddControl(IDNO, no);
    connect(yes, &QPushButton::clicked, this, [this] { OnYes(); });
    connect(no, &QPushButton::clicked, this, [this] { OnNo(); });
    outer->addWidget(buttons);
}

WmDisableZeroConfigDlg::~WmDisableZeroConfigDlg() = default;

void WmDisableZeroConfigDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmDisableZeroConfigDlg::OnInitDialog() {
    if (m_initialized) return true;
    m_initialized = true;
    ApplyLabels(kLabels);
    SetControlText(IDC_TEXT, WmZeroConfigPrompt::QuestionText());
    // The accessible name is set after the text so that it carries the question itself.
    Control(IDC_TEXT)->setAccessibleName(ControlText(IDC_TEXT));
    Control(IDYES)->setFocus(Qt::OtherFocusReason);
    // The wrapped question decides the height.
    adjustSize();
    return true;
}

void WmDisableZeroConfigDlg::OnYes() {
    // Yes closes with Accepted only when the prompt reports success; a failed take-over closes
    // with Rejected, as No does.
    done(m_prompt.OnAnswer(true, IsChecked(IDC_DONT_SHOW)) ? QDialog::Accepted : QDialog::Rejected);
}

void WmDisableZeroConfigDlg::OnNo() {
    // The prompt's result is not used here, but the don't-show box is still handed over with No.
    m_prompt.OnAnswer(false, IsChecked(IDC_DONT_SHOW));
    done(QDialog::Rejected);
}

// Escape and the close box: the user declined.
void WmDisableZeroConfigDlg::reject() { OnNo(); }
