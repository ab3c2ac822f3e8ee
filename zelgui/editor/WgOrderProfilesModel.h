#pragma once
// The rules of the order profiles dialog, apart from any window: the available list (the profiles
// on offer) and the selected list (the automatic selection, in the order profiles are tried), the
// selection in each list, Add, Remove, Move up and Move down, and which of the four buttons may be
// used.
//
// Both lists keep the order in which names were put in. An available name is offered when the
// selected list does not hold it; names are compared whole and without regard to letter case, so
// "home" is not offered next to a selected "Home".
#include <QString>
#include <QStringList>

class WgOrderProfilesModel {
public:
    // The state at opening: the selected names as given, the other available names on offer, the
    // first entry of each list selected.
    void Open(const QStringList& availableNames, const QStringList& selectedNames);

    // What each list shows, top to bottom, and its selected row (-1 for none). The selected list
    // top to bottom is what OK hands back.
    const QStringList& AvailableEntries() const { return m_available; }
    const QStringList& SelectedEntries() const { return m_selected; }
    int AvailableRow() const { return m_availableRow; }
    int SelectedRow() const { return m_selectedRow; }

    // A new selection in a list; a row outside the list selects nothing.
    void SelectAvailable(int row);
    void SelectSelected(int row);

    // Each does nothing when its button could not be used.
    void Add();
    void Remove();
    void MoveUp();
    void MoveDown();
    // Fills the available list again, keeping its selection on the same name, else on the same
    // row, else on the last entry.
    void UpdateAvailable();

    bool CanAdd() const;
    bool CanMoveUp() const;
    bool CanMoveDown() const;
    bool CanRemove() const;

    // Whether list holds name, compared whole and without regard to letter case.
    static bool Contains(const QStringList& list, const QString& name);

private:
    QStringList m_availableNames;
    QStringList m_available;
    QStringList m_selected;
    int m_availableRow = -1;
    int m_selectedRow = -1;
};
