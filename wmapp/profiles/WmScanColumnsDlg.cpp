/*
 * Builds the column settings dialog and keeps it a view over a WmScanColumnsModel. Each arrow
 * press, double-click or change of list selection goes to the model first. Only when the model
 * reports a change are both list widgets rebuilt from its lists and the four arrows enabled from
 * its Can answers. Texts, pictures and the stored lists are loaded once, on the first
 * non-spontaneous show, so a test may call OnInitDialog before showing. OK saves through the model
 * and closes only when the save succeeds; F1 opens the manual at the topic of the focused control
 * or of its nearest ancestor that carries a control id.
 */
#include "wmapp/profiles/WmScanColumnsDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"
#include "wmapp/window/WmHelp.h"

namespace {

using Dlg = WmScanColumnsDlg;
using Model = WmScanColumnsModel;

// Caption of the warning box that OnOK shows when the lists cannot be stored.
constexpr unsigned IDS_MAIN_CAPTION = 8102;

// Control ids paired with string numbers for ApplyLabels in OnInitDialog; like every label table
// in these dialogs, it ends with a {0, 0} entry.
const WmLabel kLabels[] = {{WmDialogBase::CAPTION_ID, Dlg::IDS_CAPTION},
                           {Dlg::IDC_AVAILABLE_LABEL, 159},
                           {Dlg::IDC_SELECTED_LABEL, 160},
                           {Dlg::IDOK, 1},
                           {Dlg::IDCANCEL, 2},
                           {0, 0}};

// The arrow buttons: their pictures and the names they give assistive tools and tooltips.
constexpr struct {
    // Control id of the button, bitmap number loaded through ResourceChain, and one string number
    // used as both the accessible name and the tooltip.
    int control;
    unsigned bitmap;
    unsigned name;
} kArrows[] = {
    {Dlg::IDC_ADD, 194, 2740},
    {Dlg::IDC_REMOVE, 193, 2741},
    {Dlg::IDC_UP, 191, 2742},
    {Dlg::IDC_DOWN, 197, 2743},
};

}  // namespace

// Builds the widgets and layout only; texts, icons and list contents wait for OnInitDialog. Grid
// column 0 holds the available list, 1 the add and remove arrows, 2 the selected list and 3 the up
// and down arrows.
WmScanColumnsDlg::WmScanColumnsDlg(QWidget* parent) : QDialog(parent), WmDialogBase(this) {
    // The title-bar help button is removed; context help comes through F1 in keyPressEvent
    // instead.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);

    auto* availableLabel = new QLabel(this);
    auto* selectedLabel = new QLabel(this);
    m_available = new QListWidget(this);
    m_selected = new QListWidget(this);
    // Single selection matches the model, which tracks one selected row per list.
    for (QListWidget* list : {m_available, m_selected}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setMinimumSize(150, 170);
    }
    // The buddy lets a label's mnemonic move focus to its list.
    availableLabel->setBuddy(m_available);
    selectedLabel->setBuddy(m_selected);
    // Later lookups by id (ControlAs, EnableControl, ApplyLabels, ControlText) depend on these
    // registrations.
    AddControl(IDC_AVAILABLE_LABEL, availableLabel);
    AddControl(IDC_SELECTED_LABEL, selectedLabel);
    AddControl(IDC_AVAILABLE, m_available);
    AddControl(IDC_SELECTED, m_selected);

    // Strong focus lets Tab reach the arrows, so F1 can resolve a help topic from them.
    auto arrow = [this](int id) {
        auto* button = new QToolButton(this);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::StrongFocus);
        AddControl(id, button);
        return button;
    };
    // The stretches above and below keep each pair of arrows vertically centred beside the lists.
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(arrow(IDC_ADD));
    moves->addWidget(arrow(IDC_REMOVE));
    moves->addStretch(1);
    auto* order = new QVBoxLayout;
    order->addStretch(1);
    order->addWidget(arrow(IDC_UP));
    order->addWidget(arrow(IDC_DOWN));
    order->addStretch(1);

    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(m_selected, 1, 2);
    grid->addLayout(order, 1, 3);
    // Only the two list columns take extra width; the arrow columns stay at their buttons' size.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    // Accepted goes to OnOK rather than straight to accept, so a failed save can keep the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    outer->addWidget(buttons);

    // These lookups work only because arrow() has already registered each button under its id.
    connect(ControlAs<QToolButton>(IDC_ADD), &QToolButton::clicked, this, [this] { OnAdd(); });
    connect(ControlAs<QToolButton>(IDC_REMOVE), &QToolButton::clicked, this, [this] { OnRemove(); });
    connect(ControlAs<QToolButton>(IDC_UP), &QToolButton::clicked, this, [this] { OnUp(); });
    connect(ControlAs<QToolButton>(IDC_DOWN), &QToolButton::clicked, this, [this] { OnDown(); });
    // currentRowChanged also fires while FillBoxes clears and refills a list; OnBoxSelection
    // ignores those calls through m_filling.
    connect(m_available, &QListWidget::currentRowChanged, this,
            [this](int row) { OnBoxSelection(Model::AVAILABLE, row); });
    connect(m_selected, &QListWidget::currentRowChanged, this,
            [this](int row) { OnBoxSelection(Model::SELECTED, row); });
    // A double-click moves the entry to the other list, as its arrow would.
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });
}

WmScanColumnsDlg::~WmScanColumnsDlg() = default;

// The dialog lives on the stack for the duration of exec, which answers Accepted or Rejected.
int WmScanColumnsDlg::Run(QWidget* parent) {
    WmScanColumnsDlg dialog(parent);
    return dialog.exec();
}

// Spontaneous shows, such as the window system restoring the window, are skipped. m_initialized
// keeps a second show, or a show after a test's own OnInitDialog call, from reloading and
// discarding unsaved moves.
void WmScanColumnsDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    QDialog::showEvent(event);
}

// The labels are applied before the accessible names, which are built from the labels' texts. The
// model is loaded before FillBoxes, and UpdateButtons runs last so the arrows follow the first-row
// selections.
bool WmScanColumnsDlg::OnInitDialog() {
    m_initialized = true;
    ApplyLabels(kLabels);
    const ResourceChain& chain = ResourceChain::Instance();
    for (const auto& a : kArrows) {
        auto* button = ControlAs<QToolButton>(a.control);
        button->setIcon(QIcon(chain.LoadBitmap(a.bitmap)));
        const QString name = chain.LoadString(a.name);
        button->setAccessibleName(name);
        button->setToolTip(name);
    }
    m_available->setAccessibleName(AccessibleNameOf(ControlText(IDC_AVAILABLE_LABEL)));
    m_selected->setAccessibleName(AccessibleNameOf(ControlText(IDC_SELECTED_LABEL)));
    m_model.Load();
    FillBoxes();
    UpdateButtons();
    return true;
}

// Rebuilds both lists from the model. Each item carries its column number under Qt::UserRole,
// which BoxEntries reads back, and setCurrentRow restores the model's row, where -1 leaves nothing
// current.
void WmScanColumnsDlg::FillBoxes() {
    const ResourceChain& chain = ResourceChain::Instance();
    m_filling = true;
    for (Model::Box box : {Model::AVAILABLE, Model::SELECTED}) {
        QListWidget* list = box == Model::AVAILABLE ? m_available : m_selected;
        list->clear();
        for (int column : m_model.Entries(box)) {
            auto* item = new QListWidgetItem(chain.LoadString(WmScanColumns::NameStringId(column)), list);
            item->setData(Qt::UserRole, column);
        }
        list->setCurrentRow(m_model.Selection(box));
    }
    m_filling = false;
}

// A row of -1 arrives when a list loses its current item; the model's Select treats it, or any row
// out of range, as no selection.
void WmScanColumnsDlg::OnBoxSelection(Model::Box box, int row) {
    if (m_filling) return;
    m_model.Select(box, row);
    UpdateButtons();
}

void WmScanColumnsDlg::UpdateButtons() {
    EnableControl(IDC_ADD, m_model.CanAdd());
    EnableControl(IDC_REMOVE, m_model.CanRemove());
    EnableControl(IDC_UP, m_model.CanMoveUp());
    EnableControl(IDC_DOWN, m_model.CanMoveDown());
}

// Reads the widgets rather than the model, so it reports exactly what the list box shows.
WmScanColumns::List WmScanColumnsDlg::BoxEntries(int listId) const {
    WmScanColumns::List entries;
    if (auto* list = ControlAs<QListWidget>(listId))
        for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return entries;
}

// When the model refuses (Add not enabled), nothing is redrawn. This matters for a double-click,
// which is not gated by the button state.
void WmScanColumnsDlg::OnAdd() {
    if (!m_model.Add()) return;
    FillBoxes();
    UpdateButtons();
}

void WmScanColumnsDlg::OnRemove() {
    if (!m_model.Remove()) return;
    FillBoxes();
    UpdateButtons();
}

void WmScanColumnsDlg::OnUp() {
    if (!m_model.MoveUp()) return;
    FillBoxes();
    UpdateButtons();
}

void WmScanColumnsDlg::OnDown() {
    if (!m_model.MoveDown()) return;
    FillBoxes();
    UpdateButtons();
}

// On failure the warning appears and the dialog stays open with the edited lists, so the user can
// retry or cancel.
void WmScanColumnsDlg::OnOK() {
    if (!m_model.Save()) {
        const ResourceChain& chain = ResourceChain::Instance();
        MessageBox::Show(chain.LoadString(IDS_MAIN_CAPTION), chain.LoadString(IDS_SAVE_FAILED), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning, this);
        return;
    }
    done(QDialog::Accepted);
}

void WmScanColumnsDlg::OnCancel() { done(QDialog::Rejected); }

// Walks up from the focused widget and stops at the first nonzero control id or at the dialog
// itself. F1 is consumed even when no topic matches.
void WmScanColumnsDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        int id = 0;
        for (QWidget* w = focusWidget(); w && w != this && id == 0; w = w->parentWidget())
            id = w->property(CONTROL_ID_PROPERTY).toInt();
        if (const unsigned topic = HelpTopic(id)) WmHelp::OpenManualAt(this, topic);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each list shares its topic with its label; OK, Cancel and any other id answer 0, so F1 there
// opens nothing.
unsigned WmScanColumnsDlg::HelpTopic(int controlId) {
    static constexpr struct {
        int control;
        unsigned topic;
    } kTopics[] = {
        {IDC_AVAILABLE_LABEL, 394752},
        {IDC_AVAILABLE, 394752},
        {IDC_SELECTED_LABEL, 394753},
        {IDC_SELECTED, 394753},
        {IDC_ADD, 394754},
        {IDC_REMOVE, 394755},
        {IDC_DOWN, 394756},
        {IDC_UP, 394757},
    };
    for (const auto& t : kTopics)
        if (t.control == controlId) return t.topic;
    return 0;
}
