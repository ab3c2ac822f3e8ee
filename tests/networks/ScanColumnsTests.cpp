// The scan list columns: the stored text lists (reading, writing, defaults), the column settings
// dialog's lists and arrow buttons as a table of moves, and the dialog itself: what it shows, what
// OK stores and Cancel does not, and a settings file it may not write.
#include <QListWidget>
#include <QToolButton>

#include "NetworksFixture.h"
#include "platform/RegistryStore.h"
#include "wmapp/profiles/WmScanColumns.h"
#include "wmapp/profiles/WmScanColumnsDlg.h"
#include "wmapp/profiles/WmScanColumnsModel.h"
#include "zelgui/services/WgRegKey.h"
#include "zelgui/services/WgSettings.h"

namespace {

using List = WmScanColumns::List;
using Model = WmScanColumnsModel;
using Dlg = WmScanColumnsDlg;

// Clears the read-only mark that some tests put on the current-user store before the base class
// closes the environment. gtest runs TearDown even after a failed assertion, so the mark cannot
// carry over into the next test.
class ScanColumns : public NetworksTest {
protected:
    void TearDown() override {
        RegistryStore::SetReadOnly(RegistryStore::Hive::CurrentUser, false);
        NetworksTest::TearDown();
    }

    // A null pointer leaves that value as it is, so a case can store only one of the two lists.
    // The ASSERTs inside this void helper end only the helper, not the calling test.
    static void Store(const char* available, const char* selected) {
        if (available) {
            ASSERT_TRUE(WgSettings::SetUserText(WmScanColumns::AVAILABLE_VALUE, available, true));
        }
        if (selected) {
            ASSERT_TRUE(WgSettings::SetUserText(WmScanColumns::SELECTED_VALUE, selected, true));
        }
    }
    // Reads a value back with "(absent)" as the fallback text, so tests can tell a value that was
    // never written from one written as "".
    static std::string Stored(const char* name) { return WgSettings::UserText(name, "(absent)"); }
};

}  // namespace

// Each text is parsed and the list is joined back, so the joined text shows the normalized form.
// An empty text gives an empty list. Spaces and a plus sign are accepted. A non-number, an empty
// trailing piece and the out-of-range 99999999999 each become 0.
TEST_F(ScanColumns, TextsReadAndWritten) {
    const struct {
        const char* text;
        List list;
        const char* joined;
    } cases[] = {
        {"", {}, ""},
        {"7,4", {7, 4}, "7,4"},
        {"1,2,3,4,5,6", {1, 2, 3, 4, 5, 6}, "1,2,3,4,5,6"},
        {"x,4", {0, 4}, "0,4"},  // a piece that is not a number reads as 0
        {"4,", {4, 0}, "4,0"},
        {" 5 ,+6,-1", {5, 6, -1}, "5,6,-1"},
        {"4x,99999999999", {0, 0}, "0,0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WmScanColumns::Parse(c.text), c.list) << c.text;
        EXPECT_EQ(WmScanColumns::Join(c.list), c.joined) << c.text;
    }
}

// The defaults, {7} available and 1 to 6 selected, come back only when both lists are empty:
// either the key is missing or both values are "". If one list has a column, the other stays
// empty. "x" counts as a column because it parses to 0.
TEST_F(ScanColumns, LoadGivesTheDefaultsOnlyWhenNeitherListHasAColumn) {
    const WmScanColumns::Lists defaults{{7}, {1, 2, 3, 4, 5, 6}};
    EXPECT_EQ(WmScanColumns::LoadScanColumns(), defaults);  // no settings key at all
    const struct {
        const char* available;
        const char* selected;
        WmScanColumns::Lists lists;
    } cases[] = {
        {"", "", defaults},
        {nullptr, "7,4", {{}, {7, 4}}},
        {"1,2,3,4,5,6,7", "", {{1, 2, 3, 4, 5, 6, 7}, {}}},
        {"", "x", {{}, {0}}},
    };
    // Each case starts from a key that has neither value. The key is created if it is missing and
    // both values are deleted, so nothing one case stored reaches the next.
    for (const auto& c : cases) {
        WgRegKey key;
        DWORD disposition = 0;
        ASSERT_TRUE(key.CreateKey(HKEY_CURRENT_USER, g_szSWRegPath, &disposition));
        key.DeleteValue(WmScanColumns::AVAILABLE_VALUE);
        key.DeleteValue(WmScanColumns::SELECTED_VALUE);
        key.CloseKey();
        // With nullptr for the available list, that value stays deleted. The second case therefore
        // loads a missing available list beside a stored selected one.
        Store(c.available, c.selected);
        EXPECT_EQ(WmScanColumns::LoadScanColumns(), c.lists)
            << (c.available ? c.available : "-") << " / " << c.selected;
    }
}

// Both values are written even when the available list is empty; it is stored as "". Once the
// store is read-only, saving reports false and the earlier "7,4" stays.
TEST_F(ScanColumns, SaveCreatesTheKeyAndWritesBothLists) {
    ASSERT_TRUE(WmScanColumns::SaveScanColumns({{}, {7, 4}}));
    EXPECT_EQ(Stored(WmScanColumns::AVAILABLE_VALUE), "");
    EXPECT_EQ(Stored(WmScanColumns::SELECTED_VALUE), "7,4");
    RegistryStore::SetReadOnly(RegistryStore::Hive::CurrentUser, true);
    EXPECT_FALSE(WmScanColumns::SaveScanColumns({{7}, {1}}));
    EXPECT_EQ(Stored(WmScanColumns::SELECTED_VALUE), "7,4");
}

// SetLists repairs what was read. Columns outside 1 to 7 and repeats are dropped, and a column
// found in the selected list is removed from the available one. Every column in neither list is
// appended to the available list in order. Example: {0,9,7,7},{4,4,-2} keeps 7 in available, then
// appends 1,2,3,5,6, and selected becomes {4}.
TEST_F(ScanColumns, ListsAsReadLetEveryColumnBeReached) {
    const struct {
        WmScanColumns::Lists stored;
        WmScanColumns::Lists shown;
    } cases[] = {
        {{{7}, {1, 2, 3, 4, 5, 6}}, {{7}, {1, 2, 3, 4, 5, 6}}},
        // Only the selected list was stored: what it leaves out is offered, BSSID not twice.
        {{{7}, {7, 4}}, {{1, 2, 3, 5, 6}, {7, 4}}},
        {{{0, 9, 7, 7}, {4, 4, -2}}, {{7, 1, 2, 3, 5, 6}, {4}}},
        {{{}, {}}, {{1, 2, 3, 4, 5, 6, 7}, {}}},
    };
    for (const auto& c : cases) {
        Model model;
        model.SetLists(c.stored);
        EXPECT_EQ(model.Lists(), c.shown);
        // Each non-empty list opens with row 0 selected; an empty list has selection -1.
        EXPECT_EQ(model.Selection(Model::AVAILABLE), c.shown.available.empty() ? -1 : 0);
        EXPECT_EQ(model.Selection(Model::SELECTED), c.shown.selected.empty() ? -1 : 0);
    }
}

// Add moves the available selection to the end of the selected list. Remove appends the selected
// row to the end of the available list, and the selection keeps its old row, limited to the new
// last row. Up is disabled on the first row and Down on the last. Every button is disabled when
// its list has no selection.
TEST_F(ScanColumns, ArrowButtonsAsATable) {
    enum Act { SELECT_AVAILABLE, SELECT_SELECTED, ADD, REMOVE, UP, DOWN };
    struct Step {
        Act act;
        int row;  // for the selections
        List available, selected;
        int availableRow, selectedRow;
        const char* buttons;  // Add, Remove, Up, Down: 1 enabled, 0 not
    };
    const Step steps[] = {
        // Opening on the defaults: the first entry of each list.
        {SELECT_AVAILABLE, 0, {7}, {1, 2, 3, 4, 5, 6}, 0, 0, "1101"},
        {SELECT_SELECTED, 5, {7}, {1, 2, 3, 4, 5, 6}, 0, 5, "1110"},
        {UP, 0, {7}, {1, 2, 3, 4, 6, 5}, 0, 4, "1111"},
        {REMOVE, 0, {7, 6}, {1, 2, 3, 4, 5}, 0, 4, "1110"},  // the row at the old place, at most the last
        {ADD, 0, {6}, {1, 2, 3, 4, 5, 7}, 0, 4, "1111"},     // the selected list keeps its selection
        {ADD, 0, {}, {1, 2, 3, 4, 5, 7, 6}, -1, 4, "0111"},
        {ADD, 0, {}, {1, 2, 3, 4, 5, 7, 6}, -1, 4, "0111"},  // nothing to add: nothing changes
        {SELECT_SELECTED, 0, {}, {1, 2, 3, 4, 5, 7, 6}, -1, 0, "0101"},
        {UP, 0, {}, {1, 2, 3, 4, 5, 7, 6}, -1, 0, "0101"},  // the first cannot go up
        {DOWN, 0, {}, {2, 1, 3, 4, 5, 7, 6}, -1, 1, "0111"},
        {SELECT_SELECTED, -1, {}, {2, 1, 3, 4, 5, 7, 6}, -1, -1, "0000"},
        {REMOVE, 0, {}, {2, 1, 3, 4, 5, 7, 6}, -1, -1, "0000"},
        {SELECT_SELECTED, 6, {}, {2, 1, 3, 4, 5, 7, 6}, -1, 6, "0110"},
        {REMOVE, 0, {6}, {2, 1, 3, 4, 5, 7}, -1, 5, "0110"},
        {SELECT_AVAILABLE, 0, {6}, {2, 1, 3, 4, 5, 7}, 0, 5, "1110"},
    };
    // One model runs through every step, so each row's expectations build on the state the rows
    // before it left.
    Model model;
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        switch (s.act) {
        case SELECT_AVAILABLE: model.Select(Model::AVAILABLE, s.row); break;
        case SELECT_SELECTED: model.Select(Model::SELECTED, s.row); break;
        case ADD: model.Add(); break;
        case REMOVE: model.Remove(); break;
        case UP: model.MoveUp(); break;
        case DOWN: model.MoveDown(); break;
        }
        EXPECT_EQ(model.Entries(Model::AVAILABLE), s.available) << "step " << i;
        EXPECT_EQ(model.Entries(Model::SELECTED), s.selected) << "step " << i;
        EXPECT_EQ(model.Selection(Model::AVAILABLE), s.availableRow) << "step " << i;
        EXPECT_EQ(model.Selection(Model::SELECTED), s.selectedRow) << "step " << i;
        // The four button states, written in the same Add, Remove, Up, Down order as the table's
        // strings.
        const std::string buttons = std::string(1, model.CanAdd() ? '1' : '0') + (model.CanRemove() ? '1' : '0') +
                                    (model.CanMoveUp() ? '1' : '0') + (model.CanMoveDown() ? '1' : '0');
        EXPECT_EQ(buttons, s.buttons) << "step " << i;
    }
}

// OnInitDialog reads the stored lists through the same repair as the model. With only "7,4"
// stored, the available box is rebuilt from the remaining columns. The boxes show column names: 7
// is "BSSID" and 1 is "Privacy". Row 0 of the selected box starts current, so Up begins disabled.
TEST_F(ScanColumns, DialogShowsTheStoredListsAndOkStoresTheChoice) {
    Store(nullptr, "7,4");
    Dlg dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle(), "Configure Scan List Columns");
    EXPECT_EQ(dlg.BoxEntries(Dlg::IDC_SELECTED), (List{7, 4}));
    EXPECT_EQ(dlg.BoxEntries(Dlg::IDC_AVAILABLE), (List{1, 2, 3, 5, 6}));
    auto* selected = dlg.ControlAs<QListWidget>(Dlg::IDC_SELECTED);
    EXPECT_EQ(selected->item(0)->text(), "BSSID");
    EXPECT_EQ(selected->currentRow(), 0);
    EXPECT_EQ(selected->accessibleName(), "Selected Columns");
    EXPECT_EQ(dlg.ControlAs<QListWidget>(Dlg::IDC_AVAILABLE)->item(0)->text(), "Privacy");
    const struct {
        int id;
        const char* name;
        bool enabled;
    } arrows[] = {{Dlg::IDC_ADD, "Add", true},
                  {Dlg::IDC_REMOVE, "Remove", true},
                  {Dlg::IDC_UP, "Move up", false},
                  {Dlg::IDC_DOWN, "Move down", true}};
    for (const auto& a : arrows) {
        auto* button = dlg.ControlAs<QToolButton>(a.id);
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(a.name));
        EXPECT_FALSE(button->icon().isNull()) << a.name;
        EXPECT_EQ(button->isEnabled(), a.enabled) << a.name;
    }

    // The user moves Signal Strength up, adds Privacy and leaves with OK.
    selected->setCurrentRow(1);
    dlg.ControlAs<QToolButton>(Dlg::IDC_UP)->click();
    dlg.ControlAs<QToolButton>(Dlg::IDC_ADD)->click();
    EXPECT_EQ(dlg.BoxEntries(Dlg::IDC_SELECTED), (List{4, 7, 1}));
    EXPECT_EQ(selected->currentRow(), 0);
    // OK saves both lists, the selected one and the rest of the columns. No message box is raised.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(WmScanColumns::SELECTED_VALUE), "4,7,1");
    EXPECT_EQ(Stored(WmScanColumns::AVAILABLE_VALUE), "2,3,5,6");
    EXPECT_TRUE(boxes.empty());

    // A second dialog opens on what OK stored. Its Remove followed by Cancel writes nothing, so
    // the stored selection is unchanged.
    Dlg again;
    again.OnInitDialog();
    again.ControlAs<QToolButton>(Dlg::IDC_REMOVE)->click();
    again.OnCancel();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(Stored(WmScanColumns::SELECTED_VALUE), "4,7,1");
}

// With the store read-only, OK raises exactly one message box with the save-failed text and leaves
// the dialog visible. Nothing is written, so the selected value stays absent until Cancel closes
// the dialog.
TEST_F(ScanColumns, SettingsThatCannotBeWrittenKeepTheDialogOpen) {
    RegistryStore::SetReadOnly(RegistryStore::Hive::CurrentUser, true);
    Dlg dlg;
    dlg.show();
    dlg.OnOK();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, S(8102));
    EXPECT_EQ(boxes[0].text, S(Dlg::IDS_SAVE_FAILED));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Stored(WmScanColumns::SELECTED_VALUE), "(absent)");
    dlg.OnCancel();
    EXPECT_FALSE(dlg.isVisible());
}
