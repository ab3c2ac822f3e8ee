#pragma once
// How the Profile Management page runs the profile editor: the GUI library's editor sheet on the
// adapter description and the record, started on a given page. On OK the sheet writes its pages
// into the record. The page takes any runner of this shape, so tests can answer for the editor.
#include <functional>

class QWidget;
struct WcProfileData;
struct WgVirtualAdapter;

class WmProfileEditor {
public:
    static constexpr unsigned IDS_CAPTION = 147;

    // True for OK (record then holds the edited profile), false for Cancel.
    using Runner = std::function<bool(const WgVirtualAdapter& adapter, WcProfileData& record, bool inAutoList,
                                      int startPage, QWidget* parent)>;

    // The editor sheet, run modally: General (0), Security (1) or Advanced (2) first.
    static bool RunSheet(const WgVirtualAdapter& adapter, WcProfileData& record, bool inAutoList, int startPage,
                         QWidget* parent);
};
