/*
 * Builds the Advanced Status window in two columns from the model's row table and keeps it in step
 * with the model's view. Run makes a modal dialog whose refresh period follows the source's
 * monitor. InitDialog labels the rows, shows the still empty view, starts refreshing and then
 * reads the QoS row on its own. Each Refresh rereads the whole model from the source. ShowValues
 * writes each view field to its control through the row's member pointer, and resets the
 * accessible names and the QoS row's visibility each time.
 */
#include "wmapp/status/WmAdvancedStatus.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wmapp/status/WmAdvancedStatusSource.h"
#include "wmapp/window/WmHelp.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelgui/monitor/WgAdapterMonitor.h"
#include "zelgui/monitor/WgMonitorState.h"

namespace {

using Model = WmAdvancedStatusModel;

QGridLayout* NewGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    return grid;
}

}  // namespace

WmAdvancedStatus::WmAdvancedStatus(WmAdvancedStatusSource* source, QWidget* parent)
    : WmRefreshingDialog(parent), m_source(source) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    BuildLayout();
}

WmAdvancedStatus::~WmAdvancedStatus() = default;

int WmAdvancedStatus::Run(WmAdvancedStatusSource& source, QWidget* parent) {
    WmAdvancedStatus dialog(&source, parent);
    // The period comes from the monitor's own setting and is set before exec starts the modal
    // loop.
    dialog.SetRefreshPeriod(MonitorRefreshPeriod(source.Monitor()));
    return dialog.exec();
}

void WmAdvancedStatus::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(18);
    QGridLayout* grids[2] = {NewGrid(), NewGrid()};
    int rows[2] = {0, 0};
    for (const Model::Row& r : Model::Rows()) {
        // A row's rightColumn flag picks grid 1, which sits to the right of the divider; rows[]
        // holds each grid's next free row.
        const int c = r.rightColumn ? 1 : 0;
        auto* label = new QLabel(this);
        auto* value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:00:00:00")));
        AddControl(r.label, label);
        AddControl(r.value, value);
        grids[c]->addWidget(label, rows[c], 0, Qt::AlignLeft | Qt::AlignVCenter);
        grids[c]->addWidget(value, rows[c], 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++rows[c];
    }
    // Both grids get a stretch row after their last row, so the shorter column stays at the top.
    for (int c = 0; c < 2; ++c) grids[c]->setRowStretch(rows[c], 1);
    columns->addLayout(grids[0], 1);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    columns->addWidget(divider);
    columns->addLayout(grids[1], 1);
    outer->addLayout(columns);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);
}

bool WmAdvancedStatus::InitDialog() {
    static const WmLabel kLabels[] = {{CAPTION_ID, IDS_CAPTION}, {IDOK, 1}, {0, 0}};
    ApplyLabels(kLabels);
    for (const Model::Row& r : Model::Rows()) {
        const WmLabel row[] = {{r.label, r.stringId}, {0, 0}};
        ApplyLabels(row);
    }
    ShowValues();  // the still empty texts, the second signal row's label included
    StartRefreshing();
    // The QoS row follows the adapter even when that first tick found the library busy or no
    // monitor to read.
    if (m_source) m_model.RefreshQosRow(*m_source);
    // This second pass draws the QoS text and shows or hides its row as just read.
    ShowValues();
    return true;
}

void WmAdvancedStatus::Refresh() {
    // Without a source the model is left as it is, but the current view is still drawn.
    if (m_source) m_model.Refresh(*m_source);
    ShowValues();
}

void WmAdvancedStatus::ShowValues() {
    const WmAdvancedStatusView& v = m_model.View();
    // Written before the loop, so a row whose label is this control gives its new text as the
    // accessible name.
    SetControlText(Model::IDC_SIGNAL_LABEL, v.signalLabel);
    for (const Model::Row& r : Model::Rows()) {
        // Each row holds a pointer to the view's QString member that it shows.
        SetControlText(r.value, v.*(r.text));
        // The value says what it is to assistive tools: its row's label, as the row reads now.
        if (QWidget* value = Control(r.value)) value->setAccessibleName(ControlText(r.label));
    }
    // The QoS row's label and value are shown or hidden together, on every redraw.
    ShowControl(Model::IDC_QOS_LABEL, v.qosVisible);
    ShowControl(Model::IDC_QOS, v.qosVisible);
}

// Controls come in pairs that share one topic, plus OK (1); any other id gives 0.
unsigned WmAdvancedStatus::HelpTopic(int controlId) {
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {1014, 394439}, {1015, 394439}, {1196, 394440}, {1197, 394440}, {1046, 394549}, {1047, 394549}, {1016, 394550},
        {1017, 394550}, {1018, 394551}, {1019, 394551}, {1034, 394552}, {1035, 394552}, {1020, 394553}, {1021, 394553},
        {1022, 394554}, {1023, 394554}, {1024, 394555}, {1025, 394555}, {1008, 394556}, {1009, 394556}, {1010, 394557},
        {1011, 394557}, {1012, 394558}, {1013, 394558}, {1032, 394559}, {1033, 394559}, {1036, 394560}, {1037, 394560},
        {1048, 394561}, {1049, 394561}, {1038, 394562}, {1039, 394562}, {1040, 394563}, {1041, 394563}, {1, 394461},
    };
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}
