/*
 * Lays out the Diagnostics page as two group boxes of four counter rows each, plus the information
 * and advanced statistics buttons, all registered by control number. OnInitDialog loads the
 * captions and row labels, names each value for assistive tools and shows the zero counters. On
 * each RefreshPage, WmStatisticsPageModel reads the source, and ShowView writes the counters and
 * the buttons' enabled state. The Advanced Statistics button runs its dialog through the
 * replaceable modal runner.
 */
#include "wmapp/status/WmStatisticsPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wmapp/status/WmAdvancedStatistics.h"
#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelgui/monitor/WgMonitorState.h"

// Fields are label control, label string, value control, counter slot and direction. The four
// transmit rows come first, then the four receive rows, which reuse the same four label strings.
// BuildLayout's row reset relies on this order.
const WmStatisticsPage::CounterRow WmStatisticsPage::COUNTER_ROWS[8] = {
    {1163, 2392, 1164, 1, true},   {1165, 2393, 1166, 2, true},   {1167, 2394, 1168, 3, true},
    {1169, 2395, 1170, 4, true},   {1171, 2392, 1172, 13, false}, {1173, 2393, 1177, 14, false},
    {1178, 2394, 1179, 15, false}, {1180, 2395, 1181, 16, false},
};

namespace {

const WmLabel kLabels[] = {
    {WmDialogBase::CAPTION_ID, WmStatisticsPage::IDS_CAPTION},
    {WmStatisticsPage::IDC_TRANSMIT_GROUP, 2391},
    {WmStatisticsPage::IDC_RECEIVE_GROUP, 2400},
    {WmStatisticsPage::IDC_ADAPTER_INFORMATION, 2397},
    {WmStatisticsPage::IDC_ADVANCED_STATISTICS, 2398},
    {0, 0},
};

}  // namespace

WmStatisticsPage::WmStatisticsPage(WmStatusSource* source, QWidget* parent)
    : WmAppPropPage(IDS_CAPTION, parent), m_source(source), m_runModal([](QDialog& dialog) { return dialog.exec(); }) {
    BuildLayout();
}

WmStatisticsPage::~WmStatisticsPage() = default;

void WmStatisticsPage::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    auto* transmit = new QGroupBox(this);
    auto* receive = new QGroupBox(this);
    AddControl(IDC_TRANSMIT_GROUP, transmit);
    AddControl(IDC_RECEIVE_GROUP, receive);
    auto* transmitGrid = new QGridLayout(transmit);
    auto* receiveGrid = new QGridLayout(receive);
    int row = 0;
    for (const CounterRow& r : COUNTER_ROWS) {
        QGroupBox* box = r.transmit ? transmit : receive;
        QGridLayout* grid = r.transmit ? transmitGrid : receiveGrid;
        // The fifth row is the first receive row, so the grid row restarts at 0 in the receive
        // box.
        if (row == 4) row = 0;
        auto* label = new QLabel(box);
        auto* value = new QLabel(box);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AddControl(r.label, label);
        AddControl(r.value, value);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(value, row, 1);
        ++row;
    }
    for (QGridLayout* grid : {transmitGrid, receiveGrid}) {
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(8);
        grid->setColumnStretch(1, 1);
    }
    groups->addWidget(transmit, 1);
    groups->addWidget(receive, 1);
    outer->addLayout(groups);
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* troubleshooting = new QPushButton(this);
    troubleshooting->hide();  // kept for an installation's own tool; the page never offers it
    AddControl(IDC_TROUBLESHOOTING, troubleshooting);
    auto* information = new QPushButton(this);
    AddControl(IDC_ADAPTER_INFORMATION, information);
    connect(information, &QPushButton::clicked, this, [this] { OnAdapterInformation(); });
    auto* advanced = new QPushButton(this);
    AddControl(IDC_ADVANCED_STATISTICS, advanced);
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvancedStatistics(); });
    buttons->addWidget(troubleshooting);
    buttons->addStretch(1);
    buttons->addWidget(information);
    buttons->addWidget(advanced);
    outer->addLayout(buttons);
    // Until the first refresh finds the adapter there is nothing to ask it.
    EnableControl(IDC_ADAPTER_INFORMATION, false);
    EnableControl(IDC_ADVANCED_STATISTICS, false);
}

bool WmStatisticsPage::OnInitDialog() {
    ApplyLabels(kLabels);
    for (const CounterRow& r : COUNTER_ROWS) {
        // A one-entry list closed by the {0, 0} terminator, the same form as kLabels.
        const WmLabel row[] = {{r.label, r.stringId}, {0, 0}};
        ApplyLabels(row);
        // Both groups have the same labels; the name tells the direction as well.
        const QString group = ControlText(r.transmit ? IDC_TRANSMIT_GROUP : IDC_RECEIVE_GROUP);
        if (QWidget* value = Control(r.value))
            value->setAccessibleName(group + QLatin1Char(' ') + ControlText(r.label));
    }
    ShowView();  // the zero counters until the first read
    RequestRefresh();
    return true;
}

void WmStatisticsPage::RefreshPage() {
    EnsureInitialized();
    // A null source leaves the model as it is, which before any read means zero counters and
    // disabled buttons.
    if (m_source) m_model.Refresh(*m_source);
    ShowView();
}

void WmStatisticsPage::ShowView() {
    // Both buttons follow the same flag, so either can be used only while the adapter is
    // available.
    EnableControl(IDC_ADVANCED_STATISTICS, m_model.ButtonsEnabled());
    EnableControl(IDC_ADAPTER_INFORMATION, m_model.ButtonsEnabled());
    const WmStatisticsPageModel::Counters& counters = m_model.GetCounters();
    for (const CounterRow& r : COUNTER_ROWS)
        SetControlText(r.value, WmStatisticsPageModel::CounterText(counters[static_cast<size_t>(r.slot)]));
}

void WmStatisticsPage::OnAdapterInformation() {
    if (m_onAdapterInformation) m_onAdapterInformation();
}

uint32_t WmStatisticsPage::MonitorRefreshPeriod() const {
    // Without a source there is no monitor to ask, so null is passed.
    return WmRefreshingDialog::MonitorRefreshPeriod(m_source ? m_source->Monitor() : nullptr);
}

int WmStatisticsPage::OnAdvancedStatistics() {
    // The dialog lives on the stack for the modal run and is parented to the page's top-level
    // window.
    WmAdvancedStatistics dialog(m_source, window());
    dialog.SetRefreshPeriod(MonitorRefreshPeriod());
    // An empty runner falls back to exec(); either way, the dialog's result is returned.
    return m_runModal ? m_runModal(dialog) : dialog.exec();
}

unsigned WmStatisticsPage::HelpTopic(int controlId) {
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {1163, 394273}, {1164, 394273}, {1165, 394274}, {1166, 394274}, {1167, 394275}, {1168, 394275},
        {1169, 394276}, {1170, 394276}, {1171, 394278}, {1172, 394278}, {1173, 394279}, {1177, 394279},
        {1178, 394280}, {1179, 394280}, {1180, 394281}, {1181, 394281}, {1144, 394283}, {1162, 394285},
    };
    // A linear search. A counter's label and its value map to the same topic, and an unlisted
    // control gives 0.
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}
