#include "zelgui/editor/WgOrderProfilesDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

using Dlg = WgOrderProfilesDlg;

const WgLabel kLabels[] = {{WgDialogBase::CAPTION_ID, Dlg::IDS_CAPTION},
                           {Dlg::IDC_AVAILABLE_GROUP, 5010},
                           {Dlg::IDC_SELECTED_GROUP, 5011},
                           {Dlg::IDC_ADD, 5012},
                           {Dlg::IDC_MOVE_UP, 5013},
                           {Dlg::IDC_MOVE_DOWN, 5014},
                           {Dlg::IDC_REMOVE, 5015},
                           {Dlg::IDOK, 1},
                           {Dlg::IDCANCEL, 2},
                           {0, 0}};

// A group's title as the name of the list inside it: without its mnemonic marker and trailing colon.
QString AsName(const QString& title) {
    QString text = title;
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

QListWidget* MakeList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    // Room for a long profile name and a handful of them without scrolling.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('x'))));
    list->setMinimumHeight(list->fontMetrics().height() * 8);
    return list;
}

}  // namespace

WgOrderProfilesDlg::WgOrderProfilesDlg(const QStringList& available, QStringList& selected, QWidget* parent)
    : WgDialog(IDD, parent), m_availableNames(available), m_selectedNames(selected) {
    auto* outer = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    outer->addLayout(lists, 1);

    // Created in the order Tab walks: the available list and Add, the selected list and its
    // buttons, then OK and Cancel.
    auto* availableGroup = new QGroupBox(this);
    AddControl(IDC_AVAILABLE_GROUP, availableGroup);
    auto* availableLayout = new QVBoxLayout(availableGroup);
    m_available = MakeList(availableGroup);
    AddControl(IDC_AVAILABLE, m_available);
    availableLayout->addWidget(m_available, 1);
    auto* availableButtons = new QHBoxLayout;
    auto* add = new QPushButton(availableGroup);
    AddControl(IDC_ADD, add);
    availableButtons->addWidget(add);
    availableButtons->addStretch(1);
    availableLayout->addLayout(availableButtons);
    lists->addWidget(availableGroup, 1);

    auto* selectedGroup = new QGroupBox(this);
    AddControl(IDC_SELECTED_GROUP, selectedGroup);
    auto* selectedLayout = new QVBoxLayout(selectedGroup);
    m_selected = MakeList(selectedGroup);
    AddControl(IDC_SELECTED, m_selected);
    selectedLayout->addWidget(m_selected, 1);
    auto* selectedButtons = new QHBoxLayout;
    auto* up = new QPushButton(selectedGroup);
    AddControl(IDC_MOVE_UP, up);
    selectedButtons->addWidget(up);
    auto* down = new QPushButton(selectedGroup);
    AddControl(IDC_MOVE_DOWN, down);
    selectedButtons->addWidget(down);
    auto* remove = new QPushButton(selectedGroup);
    AddControl(IDC_REMOVE, remove);
    selectedButtons->addWidget(remove);
    selectedButtons->addStretch(1);
    selectedLayout->addLayout(selectedButtons);
    lists->addWidget(selectedGroup, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    outer->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, &WgOrderProfilesDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &WgOrderProfilesDlg::OnRemove);
    connect(up, &QPushButton::clicked, this, &WgOrderProfilesDlg::OnMoveUp);
    connect(down, &QPushButton::clicked, this, &WgOrderProfilesDlg::OnMoveDown);
    connect(m_available, &QListWidget::itemSelectionChanged, this, &WgOrderProfilesDlg::OnSelchangeAvailable);
    connect(m_selected, &QListWidget::itemSelectionChanged, this, &WgOrderProfilesDlg::OnSelchangeSelected);
    // A double-click moves a name across, as the button under its list would.
    connect(m_available, &QListWidget::itemDoubleClicked, this, &WgOrderProfilesDlg::OnAdd);
    connect(m_selected, &QListWidget::itemDoubleClicked, this, &WgOrderProfilesDlg::OnRemove);
    connect(buttons, &QDialogButtonBox::accepted, this, &WgOrderProfilesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &WgOrderProfilesDlg::reject);
}

WgOrderProfilesDlg::~WgOrderProfilesDlg() = default;

bool WgOrderProfilesDlg::OnInitDialog() {
    m_initialized = true;
    ApplyLabels(kLabels);
    NameControls();
    // The window took its size before the texts came; a longer text (a translation) must not be cut.
    resize(size().expandedTo(sizeHint()));
    m_model.Open(m_availableNames, m_selectedNames);
    ShowSelected();
    ShowAvailable();
    UpdateButtons();
    return true;
}

void WgOrderProfilesDlg::NameControls() {
    m_available->setAccessibleName(AsName(ControlText(IDC_AVAILABLE_GROUP)));
    m_selected->setAccessibleName(AsName(ControlText(IDC_SELECTED_GROUP)));
}

void WgOrderProfilesDlg::OnOK() {
    // OK before the dialog was ever filled must hand back the caller's order, not an empty one.
    if (!m_initialized) OnInitDialog();
    m_selectedNames = m_model.SelectedEntries();
    WgDialog::OnOK();
}

void WgOrderProfilesDlg::OnAdd() {
    m_model.Add();
    ShowSelected();
    ShowAvailable();
    UpdateButtons();
}

void WgOrderProfilesDlg::OnRemove() {
    m_model.Remove();
    ShowSelected();
    ShowAvailable();
    UpdateButtons();
}

void WgOrderProfilesDlg::OnMoveUp() {
    m_model.MoveUp();
    ShowSelected();
    UpdateButtons();
}

void WgOrderProfilesDlg::OnMoveDown() {
    m_model.MoveDown();
    ShowSelected();
    UpdateButtons();
}

void WgOrderProfilesDlg::OnSelchangeAvailable() {
    if (m_showing) return;
    m_model.SelectAvailable(SelectedRowOf(m_available));
    EnableControl(IDC_ADD, m_model.CanAdd());
}

void WgOrderProfilesDlg::OnSelchangeSelected() {
    if (m_showing) return;
    m_model.SelectSelected(SelectedRowOf(m_selected));
    EnableControl(IDC_MOVE_UP, m_model.CanMoveUp());
    EnableControl(IDC_MOVE_DOWN, m_model.CanMoveDown());
    EnableControl(IDC_REMOVE, m_model.CanRemove());
}

void WgOrderProfilesDlg::UpdateAvailable() {
    m_model.UpdateAvailable();
    ShowAvailable();
    EnableControl(IDC_ADD, m_model.CanAdd());
}

void WgOrderProfilesDlg::ShowAvailable() { ShowList(m_available, m_model.AvailableEntries(), m_model.AvailableRow()); }

void WgOrderProfilesDlg::ShowSelected() { ShowList(m_selected, m_model.SelectedEntries(), m_model.SelectedRow()); }

void WgOrderProfilesDlg::ShowList(QListWidget* list, const QStringList& entries, int row) {
    m_showing = true;
    // Only the entries that changed, so the list keeps its scroll position.
    while (list->count() > entries.size()) delete list->takeItem(list->count() - 1);
    for (int i = 0; i < entries.size(); ++i) {
        if (i < list->count()) {
            if (list->item(i)->text() != entries[i]) list->item(i)->setText(entries[i]);
        } else {
            list->addItem(entries[i]);
        }
    }
    if (row >= 0) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(row));
    } else {
        list->clearSelection();
        list->setCurrentRow(-1);
    }
    m_showing = false;
}

void WgOrderProfilesDlg::UpdateButtons() {
    // A button that loses its use while it has the focus hands the focus to its list rather than to
    // whatever button comes next, where the next key press would do something else.
    QWidget* focused = focusWidget();
    const struct {
        int id;
        bool enable;
        QListWidget* list;
    } buttons[] = {
        {IDC_ADD, m_model.CanAdd(), m_available},
        {IDC_MOVE_UP, m_model.CanMoveUp(), m_selected},
        {IDC_MOVE_DOWN, m_model.CanMoveDown(), m_selected},
        {IDC_REMOVE, m_model.CanRemove(), m_selected},
    };
    QListWidget* refocus = nullptr;
    for (const auto& b : buttons) {
        QWidget* button = Control(b.id);
        if (!b.enable && button == focused) refocus = b.list;
    }
    if (refocus) {
        // An emptied list has nothing to act on; the other list has.
        if (refocus->count() == 0) refocus = refocus == m_available ? m_selected : m_available;
        refocus->setFocus(Qt::OtherFocusReason);
    }
    for (const auto& b : buttons) EnableControl(b.id, b.enable);
}

int WgOrderProfilesDlg::SelectedRowOf(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

void WgOrderProfilesDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    WgDialog::showEvent(event);
}

void WgOrderProfilesDlg::done(int result) {
    // The next opening reads the caller's selection again.
    m_initialized = false;
    WgDialog::done(result);
}
