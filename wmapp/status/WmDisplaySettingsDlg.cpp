/*
 * Builds the Display Settings dialog in code and registers each widget under a numeric control id,
 * so labels, checks and help topics are all reached by id through WmDialogBase. The labels and the
 * current state are put on the widgets when the program shows the dialog. OK checks the interval
 * text first, then writes the unit, interval and display choices back into the held WgMonitorState
 * copy. F1 walks up from the focused widget to the first one carrying a control id and opens the
 * manual at that control's topic.
 */
#include "wmapp/status/WmDisplaySettingsDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "wmapp/window/WmHelp.h"

namespace {

constexpr unsigned IDS_MAIN_CAPTION = 8102;

// Each pair gives a control the text of a string resource; the OK and Cancel buttons get their
// texts this way too.
const WmLabel kLabels[] = {{WmDialogBase::CAPTION_ID, WmDisplaySettingsDlg::IDS_CAPTION},
                           {WmDisplaySettingsDlg::IDC_UNITS_LABEL, 2381},
                           {WmDisplaySettingsDlg::IDC_PERCENT, 2382},
                           {WmDisplaySettingsDlg::IDC_DBM, 2407},
                           {WmDisplaySettingsDlg::IDC_INTERVAL_LABEL, 2384},
                           {WmDisplaySettingsDlg::IDC_DISPLAY_LABEL, 2385},
                           {WmDisplaySettingsDlg::IDC_RELATIVE, 2386},
                           {WmDisplaySettingsDlg::IDC_CUMULATIVE, 2387},
                           {WmDisplaySettingsDlg::IDOK, 1},
                           {WmDisplaySettingsDlg::IDCANCEL, 2},
                           {0, 0}};

// Keeps a value within MIN_SECONDS to MAX_SECONDS, so 0 becomes 1 and 7 becomes 5.
unsigned Clamped(unsigned seconds) {
    return std::clamp(seconds, WmDisplaySettingsDlg::MIN_SECONDS, WmDisplaySettingsDlg::MAX_SECONDS);
}

}  // namespace

WmDisplaySettingsDlg::WmDisplaySettingsDlg(QWidget* parent) : QDialog(parent), WmDialogBase(this) {
    auto* outer = new QVBoxLayout(this);

    auto* unitsLabel = new QLabel(this);
    AddControl(IDC_UNITS_LABEL, unitsLabel);
    outer->addWidget(unitsLabel);
    auto* units = new QGroupBox(this);
    AddControl(IDC_UNITS_GROUP, units);
    auto* unitsLayout = new QHBoxLayout(units);
    // Both radio buttons have the group box as parent, which makes them exclusive of each other.
    auto* percent = new QRadioButton(units);
    auto* dbm = new QRadioButton(units);
    AddControl(IDC_PERCENT, percent);
    AddControl(IDC_DBM, dbm);
    unitsLayout->addWidget(percent);
    unitsLayout->addWidget(dbm);
    unitsLayout->addStretch(1);
    // The label's mnemonic moves focus to the first choice of the group.
    unitsLabel->setBuddy(percent);
    outer->addWidget(units);

    auto* intervalRow = new QHBoxLayout;
    auto* intervalLabel = new QLabel(this);
    AddControl(IDC_INTERVAL_LABEL, intervalLabel);
    // The spin box is the field and its arrows at once; its text is the interval field.
    m_spin = new QSpinBox(this);
    m_spin->setRange(static_cast<int>(MIN_SECONDS), static_cast<int>(MAX_SECONDS));
    m_spin->setGroupSeparatorShown(false);
    // Invalid text left in the box when editing finishes falls back to the last valid value.
    m_spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // The line edit inside the spin box is looked up so it can carry its own control id and
    // accessible name. When it is not found, OnOK reads the spin box's text instead.
    m_interval = m_spin->findChild<QLineEdit*>();
    // One character holds any value from 1 to 5.
    if (m_interval) m_interval->setMaxLength(1);
    AddControl(IDC_INTERVAL_SPIN, m_spin);
    if (m_interval) AddControl(IDC_INTERVAL, m_interval);
    intervalLabel->setBuddy(m_spin);
    intervalRow->addWidget(intervalLabel);
    intervalRow->addWidget(m_spin);
    intervalRow->addStretch(1);
    outer->addLayout(intervalRow);

    auto* displayLabel = new QLabel(this);
    AddControl(IDC_DISPLAY_LABEL, displayLabel);
    outer->addWidget(displayLabel);
    auto* display = new QGroupBox(this);
    AddControl(IDC_DISPLAY_GROUP, display);
    auto* displayLayout = new QHBoxLayout(display);
    auto* relative = new QRadioButton(display);
    auto* cumulative = new QRadioButton(display);
    AddControl(IDC_RELATIVE, relative);
    AddControl(IDC_CUMULATIVE, cumulative);
    displayLayout->addWidget(relative);
    displayLayout->addWidget(cumulative);
    displayLayout->addStretch(1);
    displayLabel->setBuddy(relative);
    outer->addWidget(display);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    outer->addStretch(1);
    outer->addWidget(buttons);
}

WmDisplaySettingsDlg::~WmDisplaySettingsDlg() = default;

void WmDisplaySettingsDlg::showEvent(QShowEvent* event) {
    // Only a show the program asks for reloads the labels and the state. A spontaneous show from
    // the window system keeps what the user has edited.
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

void WmDisplaySettingsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        QWidget* focus = focusWidget();
        int id = 0;
        // Climbs through the parents until a widget carries a nonzero control id, stopping at the
        // dialog, so a focused child without an id uses the id of its nearest registered ancestor.
        for (QWidget* w = focus; w && w != this && id == 0; w = w->parentWidget())
            id = w->property(CONTROL_ID_PROPERTY).toInt();
        // A control without a topic, for which HelpTopic gives 0, opens nothing. F1 is consumed
        // either way.
        if (const unsigned topic = HelpTopic(id)) WmHelp::OpenManualAt(this, topic);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool WmDisplaySettingsDlg::OnInitDialog() {
    ApplyLabels(kLabels);
    // The fields say what they hold to assistive tools: their labels' texts, without the colon.
    const auto named = [this](int labelId) {
        QString text = ControlText(labelId);
        text.remove(QLatin1Char('&'));
        while (text.endsWith(QLatin1Char(':'))) text.chop(1);
        return text.trimmed();
    };
    m_spin->setAccessibleName(named(IDC_INTERVAL_LABEL));
    if (m_interval) m_interval->setAccessibleName(named(IDC_INTERVAL_LABEL));
    Control(IDC_UNITS_GROUP)->setAccessibleName(named(IDC_UNITS_LABEL));
    Control(IDC_DISPLAY_GROUP)->setAccessibleName(named(IDC_DISPLAY_LABEL));

    const int dbm = m_state.GetDbm() ? 1 : 0;
    // Checking one button of a pair unchecks its sibling, because the two are exclusive within
    // their group.
    SetChecked(dbm ? IDC_DBM : IDC_PERCENT, true);
    SetChecked(m_state.GetCumulative() ? IDC_CUMULATIVE : IDC_RELATIVE, true);
    // The state holds milliseconds: 2500 becomes 2 seconds, while 0 and 9000 clamp to 1 and 5.
    const unsigned seconds = Clamped(m_state.GetRefreshInterval() / 1000);
    m_spin->setValue(static_cast<int>(seconds));
    return true;
}

bool WmDisplaySettingsDlg::ParseInterval(const QString& text, unsigned* seconds) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return false;
    // Only digits pass after trimming, so signs, separators and inner spaces are refused before
    // toUInt sees them.
    for (QChar c : trimmed)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    const unsigned value = trimmed.toUInt(&ok);
    // ok is false on overflow. For example, "7" parses but fails the range, while "3" yields 3.
    if (!ok || value < MIN_SECONDS || value > MAX_SECONDS) return false;
    if (seconds) *seconds = value;
    return true;
}

void WmDisplaySettingsDlg::OnOK() {
    unsigned seconds = 0;
    // The typed text is judged, not the value the box last accepted, so an invalid entry is caught
    // here rather than silently replaced.
    const QString text = m_interval ? m_interval->text() : m_spin->text();
    if (!ParseInterval(text, &seconds)) {
        const ResourceChain& chain = ResourceChain::Instance();
        MessageBox::Show(chain.LoadString(IDS_MAIN_CAPTION),
                         chain.FormatString(IDS_INTERVAL_RANGE, {MIN_SECONDS, MAX_SECONDS}), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning, this);
        // Focus and selection go back to the field so the user can type over the refused value at
        // once.
        m_spin->setFocus();
        m_spin->selectAll();
        return;
    }
    // Clamping repeats the parse's range check. The seconds go back to milliseconds, so 3 becomes
    // 3000.
    m_state.SetRefreshInterval(Clamped(seconds) * 1000);
    // The state keeps each of these choices as 0 or 1.
    m_state.SetDbm(IsChecked(IDC_DBM) ? 1 : 0);
    m_state.SetCumulative(IsChecked(IDC_CUMULATIVE) ? 1 : 0);
    done(QDialog::Accepted);
}

void WmDisplaySettingsDlg::OnCancel() { done(QDialog::Rejected); }

// Each label and its group share the topic of the choices they introduce, and the interval label,
// field and arrows share one topic.
unsigned WmDisplaySettingsDlg::HelpTopic(int controlId) {
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {IDC_UNITS_LABEL, 394496}, {IDC_UNITS_GROUP, 394496},   {IDC_PERCENT, 394497},
        {IDC_DBM, 394498},         {IDC_DISPLAY_LABEL, 394499}, {IDC_DISPLAY_GROUP, 394499},
        {IDC_RELATIVE, 394500},    {IDC_CUMULATIVE, 394501},    {IDC_INTERVAL_LABEL, 394502},
        {IDC_INTERVAL, 394502},    {IDC_INTERVAL_SPIN, 394502}, {IDOK, 394503},
        {IDCANCEL, 394504},
    };
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}
