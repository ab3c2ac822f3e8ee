// The order profiles dialog: its rules without a window as a table of opening states and clicks,
// then the real dialog driven with mouse clicks and keys, with what OK and Cancel hand back, which
// buttons may be used, where the focus goes and what the controls are called.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "zelgui/editor/WgOrderProfilesDlg.h"
#include "zelgui/editor/WgOrderProfilesModel.h"

namespace {

using Model = WgOrderProfilesModel;
using Dlg = WgOrderProfilesDlg;

// "A,B,C" as a list; "" is the empty list.
QStringList L(const char* names) {
    // The empty string needs its own branch because splitting "" on ',' gives a list holding one
    // empty entry rather than an empty list; e.g. "" gives () while "A,B" gives (A, B).
    const QString text = QString::fromUtf8(names);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

// A list as "A,[B],C", the selected entry in brackets.
QString Shown(const QStringList& entries, int row) {
    QStringList parts;
    // A row of -1, or any row outside the list, matches no index, so nothing is bracketed; e.g.
    // entries (A, B, C) with row 1 give "A,[B],C".
    for (int i = 0; i < entries.size(); ++i)
        parts << (i == row ? QLatin1Char('[') + entries[i] + QLatin1Char(']') : entries[i]);
    return parts.join(QLatin1Char(','));
}

// The four buttons as "AUDR" (Add, Move up, Move down, Remove), '-' for a disabled one.
QString Buttons(bool add, bool up, bool down, bool remove) {
    // The letters keep the fixed order A, U, D, R, so one string compares all four states at once;
    // e.g. only Add and Remove enabled gives "A--R".
    QString pattern;
    pattern += add ? QLatin1Char('A') : QLatin1Char('-');
    pattern += up ? QLatin1Char('U') : QLatin1Char('-');
    pattern += down ? QLatin1Char('D') : QLatin1Char('-');
    pattern += remove ? QLatin1Char('R') : QLatin1Char('-');
    return pattern;
}

// Builds the pattern from the model's four Can queries, so the same strings check the model
// without a window and the dialog's real enabled states.
QString Buttons(const Model& m) { return Buttons(m.CanAdd(), m.CanMoveUp(), m.CanMoveDown(), m.CanRemove()); }

// Steps separated by blanks: add, remove, up, down, aN / sN to select row N of the available or
// selected list, a- / s- to select nothing there.
void RunSteps(Model& m, const char* steps) {
    // SkipEmptyParts makes "" mean no steps and lets doubled blanks pass.
    for (const QString& step : QString::fromUtf8(steps).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("add")) m.Add();
        else if (step == QLatin1String("remove")) m.Remove();
        else if (step == QLatin1String("up")) m.MoveUp();
        else if (step == QLatin1String("down")) m.MoveDown();
        else {
            // Any step that is not a button word selects a row: the rest after the first letter is
            // the row, "-" alone meaning -1; e.g. "a2" selects row 2 of the available list, while
            // "s-3" passes -3 through toInt.
            const int row = step.mid(1) == QLatin1String("-") ? -1 : step.mid(1).toInt();
            // Only a leading 'a' picks the available list; every other first letter goes to the
            // selected list.
            if (step.startsWith(QLatin1Char('a'))) m.SelectAvailable(row);
            else m.SelectSelected(row);
        }
    }
}

}  // namespace

// The table is checked row by row; a row with an empty description continues the case named in the
// row above it.
TEST(OrderProfilesModel, ListsSelectionsAndButtons) {
    const struct {
        const char* what;
        // Comma lists as L reads them, handed to Open; the expected lists show that the model
        // leaves names already selected, compared without case, out of the available list.
        const char* available;
        const char* selected;
        const char* steps;
        // Expected lists as Shown writes them; e.g. "A,[C]" means entries A and C with row 1
        // selected.
        const char* shownAvailable;
        const char* shownSelected;
        // Expected pattern as Buttons writes it; e.g. after adding West to North,South only Move
        // up and Remove remain, giving "-U-R".
        const char* buttons;
    } cases[] = {
        {"no stored profiles", "", "", "", "", "", "----"},
        {"nothing to do without profiles", "", "", "add remove up down a0 s0", "", "", "----"},
        {"selected names are not offered", "North,South,West", "North,South", "", "[West]", "[North],South", "A-DR"},
        {"nothing selected yet", "North,South", "", "", "[North],South", "", "A---"},
        {"a name differing only in case is not offered", "HOME,Office,home", "Home", "", "[Office]", "[Home]", "A--R"},
        {"case folding beyond ASCII", "BÜRO,Café", "büro", "", "[Café]", "[büro]", "A--R"},
        {"adding the last available name", "North,South,West", "North,South", "add", "", "North,South,[West]", "-U-R"},
        {"an added name is appended and selected", "A,B,C,D", "D", "a1 add", "A,[C]", "D,[B]", "AU-R"},
        {"after Add the same row, or the last one", "A,B,C,D", "", "a2 add", "A,B,[D]", "[C]", "A--R"},
        {"", "A,B,C,D", "", "a2 add a2 add", "A,[B]", "C,[D]", "AU-R"},
        {"a name that begins like the added one is another profile", "North,West,Northwest", "", "add",
         "[West],Northwest", "[North]", "A--R"},
        {"first entry cannot move up", "A,B,C", "A,B,C", "s0 up", "", "[A],B,C", "--DR"},
        {"last entry cannot move down", "A,B,C", "A,B,C", "s2 down", "", "A,B,[C]", "-U-R"},
        {"moving keeps the entry selected", "A,B,C", "A,B,C", "down down", "", "B,C,[A]", "-U-R"},
        {"", "A,B,C", "A,B,C", "down down up", "", "B,[A],C", "-UDR"},
        {"removing the only selected name returns it", "North", "North", "remove", "[North]", "", "A---"},
        {"Remove selects the entry now at that row", "A,B,C", "A,B,C", "s1 remove", "[B]", "A,[C]", "AU-R"},
        {"or the new last one", "A,B,C", "A,B,C", "s1 remove remove", "[B],C", "[A]", "A--R"},
        {"a returned name keeps the available selection on its name", "A,B,C", "", "a1 add a1 remove", "A,B,[C]", "",
         "A---"},
        {"a selected name no longer stored is kept, and not offered once removed", "North,West", "Gone,North", "",
         "[West]", "[Gone],North", "A-DR"},
        {"", "North,West", "Gone,North", "remove", "[West]", "[North]", "A--R"},
        {"no selection, no button", "A,B", "C,D", "a- s-", "A,B", "C,D", "----"},
        {"Add with nothing selected adds nothing", "A,B", "C", "a- add s- remove up down", "A,B", "C", "----"},
        {"a row outside the list selects nothing", "A,B", "C,D", "a2 s-3", "A,B", "C,D", "----"},
    };
    for (const auto& c : cases) {
        // The trace adds the row's description, lists and steps to every failure below, since the
        // rows share one loop and one source line.
        SCOPED_TRACE(testing::Message() << c.what << " / " << c.available << " / " << c.selected << " / " << c.steps);
        // A fresh model for each row, so no selection or order carries over between rows.
        Model m;
        m.Open(L(c.available), L(c.selected));
        RunSteps(m, c.steps);
        // Entries and row are read separately and joined by Shown, so a wrong order and a wrong
        // selection both show up in one compared string.
        EXPECT_EQ(Shown(m.AvailableEntries(), m.AvailableRow()).toStdString(), c.shownAvailable);
        EXPECT_EQ(Shown(m.SelectedEntries(), m.SelectedRow()).toStdString(), c.shownSelected);
        EXPECT_EQ(Buttons(m).toStdString(), c.buttons);
    }
}

namespace {

// Builds the real dialog around a list the fixture owns, then reads the controls back by id and
// drives them with simulated mouse and keys.
class OrderProfilesDialog : public ::testing::Test {
protected:
    void Open(const char* available, const char* selected) {
        // names is filled before the dialog is built from it; the tests below expect it unchanged
        // until OK and holding the new order after OK.
        names = L(selected);
        dlg = std::make_unique<Dlg>(L(available), names);
        // Shown before any click, since the mouse and focus checks below need visible widgets.
        dlg->show();
    }
    QListWidget* List(int id) { return dlg->ControlAs<QListWidget>(id); }
    QStringList Entries(int id) {
        QStringList entries;
        for (int i = 0; i < List(id)->count(); ++i) entries << List(id)->item(i)->text();
        return entries;
    }
    // What a list shows, with the row it has selected.
    QString ShownList(int id) {
        // An empty selection maps to -1, which Shown brackets nowhere, so a list with nothing
        // selected reads as plain names.
        const QList<QListWidgetItem*> picked = List(id)->selectedItems();
        return Shown(Entries(id), picked.isEmpty() ? -1 : List(id)->row(picked.first()));
    }
    QString ShownButtons() {
        return Buttons(dlg->IsControlEnabled(Dlg::IDC_ADD), dlg->IsControlEnabled(Dlg::IDC_MOVE_UP),
                       dlg->IsControlEnabled(Dlg::IDC_MOVE_DOWN), dlg->IsControlEnabled(Dlg::IDC_REMOVE));
    }
    QPoint At(int id, const QString& name) {
        // MatchExactly keeps "North" from also finding "Northwest"; a count other than one fails
        // the test, and the null point is returned instead of reading an empty list.
        const QList<QListWidgetItem*> found = List(id)->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        // The centre of the item's rectangle, in viewport coordinates, which is where the click
        // below is sent.
        return found.isEmpty() ? QPoint() : List(id)->visualItemRect(found.first()).center();
    }
    void ClickEntry(int id, const QString& name) {
        // Clicks go to the viewport because that is the widget in an item view that receives mouse
        // presses for the items.
        QTest::mouseClick(List(id)->viewport(), Qt::LeftButton, Qt::NoModifier, At(id, name));
    }
    void DoubleClickEntry(int id, const QString& name) {
        // A double-click comes after the press and release of a first click.
        ClickEntry(id, name);
        QTest::mouseDClick(List(id)->viewport(), Qt::LeftButton, Qt::NoModifier, At(id, name));
    }
    // A simulated mouse click rather than a direct call, so a disabled button ignores it as it
    // would for a user.
    void Click(int id) { QTest::mouseClick(dlg->ControlAs<QAbstractButton>(id), Qt::LeftButton); }

    // Declared before dlg, so it is destroyed after the dialog built with it.
    QStringList names;
    std::unique_ptr<Dlg> dlg;
};

}  // namespace

TEST_F(OrderProfilesDialog, ClicksBuildTheOrderThatOkHandsBack) {
    // South is already selected, so Available leaves it out; each list starts with its first row
    // selected, which enables Add and Remove only.
    Open("North,South,West,East", "South");
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Auto Profile Selection Management"));
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("[North],West,East"));
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[South]"));
    EXPECT_EQ(ShownButtons(), QStringLiteral("A--R"));

    ClickEntry(Dlg::IDC_AVAILABLE, QStringLiteral("West"));
    // After Add the available list selects the entry now at West's old row, East, and West is
    // appended and selected.
    Click(Dlg::IDC_ADD);
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("North,[East]"));
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("South,[West]"));
    EXPECT_EQ(ShownButtons(), QStringLiteral("AU-R"));

    // West moves above South and stays selected; at the top Move up turns off and Move down turns
    // on.
    Click(Dlg::IDC_MOVE_UP);
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[West],South"));
    EXPECT_EQ(ShownButtons(), QStringLiteral("A-DR"));

    Click(Dlg::IDC_ADD);  // East
    ClickEntry(Dlg::IDC_SELECTED, QStringLiteral("South"));
    EXPECT_EQ(ShownButtons(), QStringLiteral("AUDR"));
    // South goes from the middle to the last row and stays selected, so Move down turns off.
    Click(Dlg::IDC_MOVE_DOWN);
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("West,East,[South]"));
    EXPECT_EQ(ShownButtons(), QStringLiteral("AU-R"));
    EXPECT_EQ(names, L("South"));  // nothing handed back before OK

    Click(Dlg::IDOK);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    // OK writes the selected list, in its shown order, into the caller's list.
    EXPECT_EQ(names, L("West,East,South"));

    // The next opening starts from what OK handed back.
    dlg->show();
    // The reopened dialog starts from names again, with the first row of each list selected, not
    // the row last used.
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[West],East,South"));
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("[North]"));
}

TEST_F(OrderProfilesDialog, CancelLeavesTheCallersOrderAlone) {
    Open("North,South,West", "South,North");
    // Removing South keeps the available selection on West, so Add then appends West to North and
    // Move up puts it first.
    Click(Dlg::IDC_REMOVE);
    Click(Dlg::IDC_ADD);
    Click(Dlg::IDC_MOVE_UP);
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[West],North"));
    Click(Dlg::IDCANCEL);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    // Cancel leaves the caller's list exactly as passed in, though the dialog's lists had changed.
    EXPECT_EQ(names, L("South,North"));

    dlg->show();
    // Reopening after Cancel shows the caller's order, not the abandoned edits.
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[South],North"));
    // Escape rejects like the Cancel button and also leaves names alone.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(names, L("South,North"));
}

TEST_F(OrderProfilesDialog, RemovingTheOnlyNameHandsBackAnEmptyOrder) {
    Open("North,South", "North");
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("[South]"));
    // North goes back to the available list ahead of South, in stored order, while the available
    // selection stays on South.
    Click(Dlg::IDC_REMOVE);
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("North,[South]"));
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QString());
    EXPECT_EQ(ShownButtons(), QStringLiteral("A---"));
    Click(Dlg::IDOK);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // OK hands back an empty list rather than the order the dialog was opened with.
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(OrderProfilesDialog, WithoutProfilesEveryButtonIsDisabled) {
    Open("", "");
    EXPECT_EQ(List(Dlg::IDC_AVAILABLE)->count(), 0);
    EXPECT_EQ(List(Dlg::IDC_SELECTED)->count(), 0);
    EXPECT_EQ(ShownButtons(), QStringLiteral("----"));
    // OK and Cancel stay enabled even with nothing to order.
    EXPECT_TRUE(dlg->IsControlEnabled(Dlg::IDOK));
    EXPECT_TRUE(dlg->IsControlEnabled(Dlg::IDCANCEL));
    Click(Dlg::IDOK);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(OrderProfilesDialog, OkBeforeTheDialogWasShownKeepsTheOrder) {
    names = L("South,North");
    Dlg unshown(L("North,South,West"), names);
    // OnOK is called on a dialog never shown: it accepts, and the caller's order comes back
    // unchanged rather than emptied.
    unshown.OnOK();
    EXPECT_EQ(unshown.result(), QDialog::Accepted);
    EXPECT_EQ(names, L("South,North"));
}

TEST_F(OrderProfilesDialog, DoubleClickMovesANameAcross) {
    Open("North,South,West", "");
    // A double-click on an available entry acts like Add: South is appended and selected, and the
    // available selection moves to West at South's old row.
    DoubleClickEntry(Dlg::IDC_AVAILABLE, QStringLiteral("South"));
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[South]"));
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("North,[West]"));
    DoubleClickEntry(Dlg::IDC_AVAILABLE, QStringLiteral("North"));
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("South,[North]"));
    // A double-click on a selected entry acts like Remove: South returns to the available list in
    // stored order and North is left selected.
    DoubleClickEntry(Dlg::IDC_SELECTED, QStringLiteral("South"));
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[North]"));
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QStringLiteral("South,[West]"));
    Click(Dlg::IDOK);
    EXPECT_EQ(names, L("North"));
}

TEST_F(OrderProfilesDialog, KeyboardReachesEveryControlAndKeepsTheFocusUseful) {
    Open("A,B,C", "D,E,F");
    // With E in the middle and names left to add, all four buttons are enabled; a disabled button
    // takes no focus, so the Tab walk below depends on this.
    ClickEntry(Dlg::IDC_SELECTED, QStringLiteral("E"));
    ASSERT_EQ(ShownButtons(), QStringLiteral("AUDR"));

    // Tab walks every control, the lists and their buttons in reading order, and comes back.
    List(Dlg::IDC_AVAILABLE)->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> stops;
    // Nine stops: the six list controls, OK, Cancel, and the wrap back to the first list.
    for (int i = 0; i < 9; ++i) {
        stops.push_back(dlg->focusWidget());
        // Tab goes to whichever widget holds the focus now, as a keyboard user's next press would.
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
    }
    const std::vector<int> reading = {Dlg::IDC_AVAILABLE, Dlg::IDC_ADD,       Dlg::IDC_SELECTED,
                                      Dlg::IDC_MOVE_UP,   Dlg::IDC_MOVE_DOWN, Dlg::IDC_REMOVE};
    // The first six stops must match reading order exactly, one by one.
    for (size_t i = 0; i < reading.size(); ++i) EXPECT_EQ(stops[i], dlg->Control(reading[i])) << "stop " << i;
    // OK and Cancel stand in the order of the desktop's button layout.
    EXPECT_EQ(std::set<QWidget*>(stops.begin() + 6, stops.begin() + 8),
              (std::set<QWidget*>{dlg->Control(Dlg::IDOK), dlg->Control(Dlg::IDCANCEL)}));
    // The ninth press wraps around to the first list.
    EXPECT_EQ(stops[8], List(Dlg::IDC_AVAILABLE));

    // Pressing Move up with the keyboard until the top: the focus goes to the list, not on to Move
    // down, where the next press would undo the move.
    dlg->Control(Dlg::IDC_MOVE_UP)->setFocus(Qt::TabFocusReason);
    // Space presses the focused Move up; E reaches row 0, which disables Move up, and the dialog
    // hands the focus to the selected list.
    QTest::keyClick(dlg->focusWidget(), Qt::Key_Space);
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("[E],D,F"));
    EXPECT_EQ(dlg->focusWidget(), List(Dlg::IDC_SELECTED));
    // Down in the focused list moves the selection to D, and all four buttons are enabled again.
    QTest::keyClick(dlg->focusWidget(), Qt::Key_Down);
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("E,[D],F"));
    EXPECT_EQ(ShownButtons(), QStringLiteral("AUDR"));

    // Adding the last name leaves Add with nothing to add: the focus goes to the other list.
    for (const char* name : {"A", "B", "C"}) {
        // The name only counts the three presses.
        Q_UNUSED(name);
        // The focus is put back on Add before each press, because the dialog may move it away
        // after a press.
        dlg->Control(Dlg::IDC_ADD)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dlg->focusWidget(), Qt::Key_Space);
    }
    EXPECT_EQ(ShownList(Dlg::IDC_AVAILABLE), QString());
    EXPECT_EQ(ShownList(Dlg::IDC_SELECTED), QStringLiteral("E,D,F,A,B,[C]"));
    // After the third Add the available list is empty and Add is disabled, so the focus sits in
    // the selected list with C appended and selected.
    EXPECT_EQ(dlg->focusWidget(), List(Dlg::IDC_SELECTED));
    EXPECT_EQ(ShownButtons(), QStringLiteral("-U-R"));
}

TEST_F(OrderProfilesDialog, EveryControlHasAnAccessibleName) {
    Open("North,South", "North");
    const struct {
        int id;
        QString name;
    } named[] = {
        {Dlg::IDC_AVAILABLE_GROUP, QStringLiteral("Available Profiles:")},
        {Dlg::IDC_AVAILABLE, QStringLiteral("Available Profiles")},
        {Dlg::IDC_ADD, QStringLiteral("Add")},
        {Dlg::IDC_SELECTED_GROUP, QStringLiteral("Auto Selected Profiles:")},
        {Dlg::IDC_SELECTED, QStringLiteral("Auto Selected Profiles")},
        {Dlg::IDC_MOVE_UP, QStringLiteral("Move up")},
        {Dlg::IDC_MOVE_DOWN, QStringLiteral("Move down")},
        {Dlg::IDC_REMOVE, QStringLiteral("Remove")},
        {Dlg::IDOK, QStringLiteral("OK")},
        {Dlg::IDCANCEL, QStringLiteral("Cancel")},
    };
    for (const auto& n : named) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(dlg->Control(n.id));
        // ASSERT stops the test before a missing interface is used.
        ASSERT_NE(a, nullptr) << n.id;
        // The group labels keep their colon while the lists are named without it.
        EXPECT_EQ(a->text(QAccessible::Name), n.name) << n.id;
    }
    // The entries are read out by their names.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(List(Dlg::IDC_AVAILABLE));
    // Only South is offered, since North is already selected; the ASSERT guards the child(0) call
    // below.
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("South"));
}

TEST_F(OrderProfilesDialog, ButtonTextsAreNotCut) {
    // The texts arrive when the dialog opens, after the window took its first size.
    Open("North,South", "North");
    // Lets pending layout events run, so the widths read below reflect the texts set when the
    // dialog opened.
    QApplication::processEvents();
    for (int id : {Dlg::IDC_ADD, Dlg::IDC_MOVE_UP, Dlg::IDC_MOVE_DOWN, Dlg::IDC_REMOVE, Dlg::IDOK, Dlg::IDCANCEL}) {
        QWidget* button = dlg->Control(id);
        // A width at least the size hint means the whole text fits without being cut.
        EXPECT_GE(button->width(), button->sizeHint().width()) << id;
    }
}
