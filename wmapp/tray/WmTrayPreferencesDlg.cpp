/*
 * Builds a dialog with an autostart check box and a checkable list of the tray menu items on
 * offer, and moves those choices between the dialog and a WmTrayPreferences object. Each control
 * is registered with AddControl under its id, so ApplyLabels, SetChecked and IsChecked can reach
 * it by number. A show event that is not spontaneous runs OnInitDialog, which rebuilds the list
 * from the preferences. OnOK writes the checks back by matching each row's text to an item index,
 * and OnCancel writes nothing.
 */
#include "wmapp/tray/WmTrayPreferencesDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/ResourceChain.h"
#include "wmapp/tray/WmTrayPreferences.h"

namespace {

// The dialog's texts; OK and Cancel take the GUI library's button words.
const WmLabel kLabels[] = {{WmDialogBase::CAPTION_ID, 2720},
                           {WmTrayPreferencesDlg::IDC_STARTUP_GROUP, 2721},
                           {WmTrayPreferencesDlg::IDC_AUTOSTART, 2722},
                           {WmTrayPreferencesDlg::IDC_MENU_GROUP, 2723},
                           {WmTrayPreferencesDlg::IDC_MENU_TEXT, 2724},
                           {WmTrayPreferencesDlg::IDOK, 1},
                           {WmTrayPreferencesDlg::IDCANCEL, 2},
                           {0, 0}};

}  // namespace

WmTrayPreferencesDlg::WmTrayPreferencesDlg(WmTrayPreferences* preferences, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_preferences(preferences) {
    auto* outer = new QVBoxLayout(this);

    auto* startup = new QGroupBox(this);
    AddControl(IDC_STARTUP_GROUP, startup);
    auto* startupLayout = new QVBoxLayout(startup);
    auto* autostart = new QCheckBox(startup);
    AddControl(IDC_AUTOSTART, autostart);
    startupLayout->addWidget(autostart);
    outer->addWidget(startup);

    auto* menu = new QGroupBox(this);
    AddControl(IDC_MENU_GROUP, menu);
    auto* menuLayout = new QVBoxLayout(menu);
    auto* text = new QLabel(menu);
    text->setWordWrap(true);
    AddControl(IDC_MENU_TEXT, text);
    m_list = new QListWidget(menu);
    m_list->setMinimumHeight(180);
    // The label's mnemonic moves focus to the list.
    text->setBuddy(m_list);
    AddControl(IDC_ITEMS, m_list);
    menuLayout->addWidget(text);
    menuLayout->addWidget(m_list, 1);
    // A stretch factor of 1 gives the menu group, and within it the list, any extra height when
    // the dialog grows.
    outer->addWidget(menu, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    AddControl(IDCANCEL, buttons->button(QDialogButtonBox::Cancel));
    // Both buttons go through OnOK and OnCancel, so the choices are stored before done closes the
    // dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    outer->addWidget(buttons);
    resize(380, 400);
}

WmTrayPreferencesDlg::~WmTrayPreferencesDlg() = default;

void WmTrayPreferencesDlg::showEvent(QShowEvent* event) {
    // Every opening starts from what is stored, as the dialog is kept between openings.
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmTrayPreferencesDlg::OnInitDialog() {
    // The labels are applied before the caption lookup below, so a caption found there replaces
    // the one from the table.
    ApplyLabels(kLabels);
    // The list says what it holds to assistive tools: the group's title.
    m_list->setAccessibleName(ControlText(IDC_MENU_GROUP));
    // The list is cleared before the null check, so without preferences it stays empty and OnOK
    // stores nothing.
    m_list->clear();
    if (!m_preferences) return true;
    // The offered flags are reloaded first, because the loop below reads them.
    m_preferences->LoadOfferedItems();
    // An installation's own library may name the dialog.
    const ResourceChain& chain = ResourceChain::Instance();
    QString caption;
    if (chain.Current() && chain.FindStringIn(chain.Current(), IDS_OEM_CAPTION, caption)) SetCaption(caption);
    // Rows follow item order but skip null and unoffered items, so a row number can differ from
    // its item index. For example, if item 1 is not offered, item 2 becomes row 1. This is why
    // OnOK matches rows by text.
    for (int i = 0; i < WmTrayPreferences::ITEM_COUNT; ++i) {
        const WmTrayPreferences::Item* item = m_preferences->ItemAt(i);
        if (!item || !item->offered) continue;
        auto* line = new QListWidgetItem(item->text, m_list);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        line->setCheckState(item->shown ? Qt::Checked : Qt::Unchecked);
    }
    SetChecked(IDC_AUTOSTART, m_preferences->IsAutostart());
    return true;
}

void WmTrayPreferencesDlg::OnOK() {
    if (m_preferences) {
        for (int row = 0; row < m_list->count(); ++row) {
            // A row whose text matches no item gives a negative index and is skipped.
            const int index = m_preferences->FindByText(m_list->item(row)->text());
            if (index >= 0) m_preferences->SetItemShown(index, IsItemChecked(row), true);
        }
        m_preferences->SetAutostart(IsChecked(IDC_AUTOSTART));
    }
    // The dialog closes with Accepted even when there are no preferences to write to.
    done(QDialog::Accepted);
}

void WmTrayPreferencesDlg::OnCancel() { done(QDialog::Rejected); }

int WmTrayPreferencesDlg::ItemCount() const { return m_list->count(); }

QString WmTrayPreferencesDlg::ItemText(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    // A row outside the list has no item and gives an empty string; IsItemChecked and
    // SetItemChecked give false in the same case.
    return item ? item->text() : QString();
}

bool WmTrayPreferencesDlg::IsItemChecked(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    return item && item->checkState() == Qt::Checked;
}

bool WmTrayPreferencesDlg::SetItemChecked(int row, bool checked) {
    QListWidgetItem* item = m_list->item(row);
    if (!item) return false;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return true;
}
