/*
 * Builds the Advanced Statistics window from the model's row table and keeps it showing the
 * model's numbers. BuildLayout makes a label and a value control for each row and registers them
 * under the row's ids. InitDialog then fills the labels, gives each value its accessible name and
 * starts refreshing. Each Refresh rereads the model from the source's monitor, and ShowValues then
 * writes the texts. Controls are reached only through their ids, so the row table alone decides
 * what each group holds.
 */
#include "wmapp/status/WmAdvancedStatistics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wmapp/status/WmStatusSource.h"
#include "wmapp/window/WmHelp.h"
#include "wmapp/window/WmMonitorGate.h"
#include "zelgui/monitor/WgMonitorState.h"

namespace {

using Model = WmAdvancedStatisticsModel;

// The value column takes all the spare width, so the labels keep their natural size on the left.
QGridLayout* NewGrid(QGroupBox* box) {
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    return grid;
}

}  // namespace

WmAdvancedStatistics::WmAdvancedStatistics(WmStatusSource* source, QWidget* parent)
    : WmRefreshingDialog(parent), m_source(source) {
    BuildLayout();
}

WmAdvancedStatistics::~WmAdvancedStatistics() = default;

void WmAdvancedStatistics::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    auto* transmit = new QGroupBox(this);
    auto* receive = new QGroupBox(this);
    AddControl(IDC_TRANSMIT_GROUP, transmit);
    AddControl(IDC_RECEIVE_GROUP, receive);
    // Index 0 is the Transmit grid and index 1 the Receive grid; rows[] holds the next free row in
    // each.
    QGridLayout* grids[2] = {NewGrid(transmit), NewGrid(receive)};
    int rows[2] = {0, 0};
    for (const Model::Row& r : Model::Rows()) {
        QGroupBox* box = r.transmit ? transmit : receive;
        const int g = r.transmit ? 0 : 1;
        auto* label = new QLabel(box);
        auto* value = new QLabel(box);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")));
        AddControl(r.label, label);
        AddControl(r.value, value);
        grids[g]->addWidget(label, rows[g], 0, Qt::AlignLeft | Qt::AlignVCenter);
        grids[g]->addWidget(value, rows[g], 1);
        ++rows[g];
        // A row with no source still takes its grid slot but stays hidden, and ShowValues never
        // writes to it.
        if (r.source == Model::Source::None) {
            label->hide();
            value->hide();
        }
    }
    // Only the Transmit grid gets a stretch row after its last row. It has ten rows to Receive's
    // seventeen, so the stretch keeps its rows packed at the top of its box.
    grids[0]->setRowStretch(rows[0], 1);
    groups->addWidget(transmit, 1);
    groups->addWidget(receive, 1);
    outer->addLayout(groups);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);
}

bool WmAdvancedStatistics::InitDialog() {
    static const WmLabel kLabels[] = {
        {CAPTION_ID, IDS_CAPTION}, {IDC_TRANSMIT_GROUP, 2241}, {IDC_RECEIVE_GROUP, 2252}, {IDOK, 1}, {0, 0}};
    ApplyLabels(kLabels);
    for (const Model::Row& r : Model::Rows()) {
        const WmLabel row[] = {{r.label, r.stringId}, {0, 0}};
        // The label must carry its text before the line below reads it back as the value's
        // accessible name.
        ApplyLabels(row);
        // The value says what it counts to assistive tools: its row's label.
        if (QWidget* value = Control(r.value)) value->setAccessibleName(ControlText(r.label));
    }
    ShowValues();  // the zero copies until the first read
    StartRefreshing();
    return true;
}

void WmAdvancedStatistics::Refresh() {
    // With no source, the model gets null and keeps its last values; the values are redrawn either
    // way.
    m_model.Refresh(m_source ? m_source->Monitor() : nullptr);
    ShowValues();
}

void WmAdvancedStatistics::ShowValues() {
    for (const Model::Row& r : Model::Rows())
        if (r.source != Model::Source::None) SetControlText(r.value, m_model.ValueText(r.value));
}

// A linear search of pairs. Each row's label and value share one topic, and the OK button (1) has
// its own. The group boxes and any other id give 0.
unsigned WmAdvancedStatistics::HelpTopic(int controlId) {
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {1050, 394449}, {1051, 394449}, {1056, 394564}, {1057, 394564}, {1052, 394450}, {1053, 394450}, {1068, 394565},
        {1069, 394565}, {1054, 394451}, {1055, 394451}, {1088, 394566}, {1089, 394566}, {1070, 394453}, {1071, 394453},
        {1090, 394567}, {1148, 394567}, {1072, 394454}, {1073, 394454}, {1149, 394568}, {1150, 394568}, {1074, 394455},
        {1075, 394455}, {1062, 394569}, {1063, 394569}, {1076, 394456}, {1077, 394456}, {1058, 394570}, {1059, 394570},
        {1078, 394457}, {1079, 394457}, {1060, 394571}, {1061, 394571}, {1080, 394458}, {1081, 394458}, {1066, 394572},
        {1067, 394572}, {1157, 394459}, {1158, 394459}, {1064, 394573}, {1065, 394573}, {1159, 394460}, {1160, 394460},
        {1082, 394574}, {1083, 394574}, {1, 394461},    {1151, 394575}, {1152, 394575}, {1086, 394576}, {1087, 394576},
        {1084, 394577}, {1085, 394577}, {1155, 394578}, {1156, 394578}, {1153, 394579}, {1154, 394579},
    };
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}
