/*
 * Builds the adapter information dialog, a grid of label and value rows filled once on its first
 * show from a model read through the adapter information source. Each kRows entry ties a label id,
 * its string, a value id and the WmAdapterInformationView member it shows, so OnInitDialog fills
 * every row in one loop. The serial row is shown only when the view's serialVisible says so. The
 * help key opens the manual at the focused control's topic, or at the OK button's topic when the
 * focused control has none.
 */
#include "wmapp/status/WmAdapterInformation.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

#include "wmapp/status/WmAdapterInformationSource.h"
#include "wmapp/window/WmHelp.h"

namespace {

struct Row {
    int label;
    unsigned stringId;
    int value;
    // Pointer to the QString member of the view that supplies this row's value, read through
    // v.*(r.text).
    QString WmAdapterInformationView::*text;
};

constexpr Row kRows[] = {
    {1117, 2336, WmAdapterInformation::IDC_CARD_NAME, &WmAdapterInformationView::cardName},
    {1120, 2337, WmAdapterInformation::IDC_MAC_ADDRESS, &WmAdapterInformationView::macAddress},
    {1121, 2338, WmAdapterInformation::IDC_DRIVER, &WmAdapterInformationView::driverPath},
    {1123, 2339, WmAdapterInformation::IDC_DRIVER_VERSION, &WmAdapterInformationView::driverVersion},
    {1125, 2340, WmAdapterInformation::IDC_DRIVER_DATE, &WmAdapterInformationView::driverDate},
    {1127, 2341, WmAdapterInformation::IDC_CLIENT_NAME, &WmAdapterInformationView::clientName},
    {WmAdapterInformation::IDC_SERIAL_LABEL, 2342, WmAdapterInformation::IDC_SERIAL_NUMBER,
     &WmAdapterInformationView::serialNumber},
};

}  // namespace

// The title-bar help button is removed; the platform's help-contents key reaches OnHelp through
// the shortcut instead.
WmAdapterInformation::WmAdapterInformation(WmAdapterInformationSource* source, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_source(source) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    BuildLayout();
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { OnHelp(); });
}

WmAdapterInformation::~WmAdapterInformation() = default;

int WmAdapterInformation::Run(WmAdapterInformationSource& source, QWidget* parent) {
    WmAdapterInformation dialog(&source, parent);
    return dialog.exec();
}

void WmAdapterInformation::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const Row& r : kRows) {
        auto* label = new QLabel(this);
        auto* value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A minimum of 32 digit widths keeps the values from being squeezed when the grid shrinks.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 32);
        AddControl(r.label, label);
        AddControl(r.value, value);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    outer->addLayout(grid);
    // The stretch keeps the rows at the top when the dialog is taller than its contents.
    outer->addStretch(1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);
}

void WmAdapterInformation::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    QDialog::showEvent(event);
}

// The caption and OK labels are applied first, then each row's label through a one-row table. The
// model is read with the dialog's locale, and when there is no source the view stays as the model
// starts.
bool WmAdapterInformation::OnInitDialog() {
    m_initialized = true;
    static const WmLabel kLabels[] = {{CAPTION_ID, IDS_CAPTION}, {IDOK, 1}, {0, 0}};
    ApplyLabels(kLabels);
    if (m_source) m_model.Read(*m_source, locale());
    const WmAdapterInformationView& v = m_model.View();
    for (const Row& r : kRows) {
        const WmLabel row[] = {{r.label, r.stringId}, {0, 0}};
        ApplyLabels(row);
        SetControlText(r.value, v.*(r.text));
        // The value says what it is to assistive tools: its row's label.
        if (QWidget* value = Control(r.value)) value->setAccessibleName(ControlText(r.label));
    }
    // The serial label and its value are hidden or shown together.
    ShowControl(IDC_SERIAL_LABEL, v.serialVisible);
    ShowControl(IDC_SERIAL_NUMBER, v.serialVisible);
    return true;
}

// Only the focused widget's own id is looked up, not its parents'. No focus, or an id without a
// topic, falls back to the OK button's topic, so help always opens.
void WmAdapterInformation::OnHelp() {
    QWidget* focus = focusWidget();
    const int id = focus ? focus->property(CONTROL_ID_PROPERTY).toInt() : 0;
    const unsigned topic = HelpTopic(id);
    WmHelp::OpenManualAt(this, topic ? topic : HelpTopic(IDOK));
}

// Most topics are shared by a pair of ids, such as each label with a neighbouring id. Any id not
// in the table answers 0.
unsigned WmAdapterInformation::HelpTopic(int controlId) {
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {1117, 394464}, {1118, 394464}, {1120, 394465}, {1119, 394465}, {1121, 394466}, {1122, 394466}, {1123, 394467},
        {1124, 394467}, {1125, 394468}, {1126, 394468}, {1127, 394581}, {1128, 394581}, {1129, 394582}, {1, 394461},
    };
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}
