#pragma once
// The modal profile editor: the General, Security and Advanced pages on one profile record, with
// OK and Cancel. A page is left only when it accepts what the user entered (it shows why not and
// keeps the focus on the field at fault); OK asks the same of the page in front. After OK the
// caller has the pages write their state into a record with UpdateProfile; after Cancel the record
// holds what the pages wrote when they were last left, and the caller discards it.
//
// Help: on OK and Cancel the sheet's own topics; on a page's control that page's table; anywhere
// else the topic of the page in front.
#include <QString>

#include <array>

#include "zelgui/editor/WgConfigPage.h"

class QDialogButtonBox;
class QStackedWidget;
class QTabBar;
class WgConfigPageFactory;

class WgConfigPropSheet : public WgDialog, public WgConfigSheetHost {
    Q_OBJECT
public:
    static constexpr int PAGE_COUNT = 3;
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_TABS = 12320;  // the tab row
    // Pop-up topics of the pages as a whole.
    static constexpr unsigned IDH_GENERAL = 131223;
    static constexpr unsigned IDH_SECURITY = 131224;
    static constexpr unsigned IDH_ADVANCED = 131225;

    // The caption as a string number or as a text; firstPage is the page shown first (General 0,
    // Security 1, Advanced 2).
    WgConfigPropSheet(unsigned captionId, QWidget* parent = nullptr, int firstPage = GENERAL);
    WgConfigPropSheet(const QString& caption, QWidget* parent = nullptr, int firstPage = GENERAL);
    ~WgConfigPropSheet() override;

    // Where the pages come from (the editor's own pages unless set); before Initialize. Not owned.
    void SetPageFactory(WgConfigPageFactory* factory);
    // The help the sheet and its pages show their topics with.
    void SetHelpService(WgHelpService* service);

    // Makes the pages and hands them the records, which must outlive the sheet's run. inAutoList
    // non-zero: the General page offers SSID1 only. 1 when done; 0 for a missing record, and then
    // the sheet has no pages and OK stores nothing.
    int Initialize(const WgVirtualAdapter* adapter, WcProfileData* profile, int inAutoList, WgInvoker invoker);

    // Brings a page to the front (also before the run: the page shown first). A page the sheet
    // does not have is ignored.
    void SetActivePage(int index) override;
    int GetActiveIndex() const { return m_active; }
    WgConfigPage* GetPage(int index) const;

    // What a click on a page's tab does: the page in front is left first and may refuse. True when
    // the requested page is in front afterwards.
    bool RequestPage(int index);

    // Writes every page's state into profile, in the order General, Security, Advanced, with the
    // sheet's own steps between them.
    void UpdateProfile(WcProfileData* profile);

    // Labels and the first page entered; runs when the sheet is first shown, before it takes its
    // size (a test may call it).
    bool OnInitDialog();
    void OnOK() override;
    void OnCancel() override;
    void setVisible(bool visible) override;
    // Help asked on a control of the sheet itself (OK, Cancel), or anywhere else (0).
    bool OnHelpInfo(int controlId);
    unsigned HelpTopic(int controlId) const;
    // The adapter changed while the sheet is open: nothing to do, the records stay as they are.
    void OnNicChange(int, int) {}

    static const WgHelpEntry m_dwHelpMap[];

protected:
    const WgHelpEntry* HelpMap() const override { return m_dwHelpMap; }
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build(int firstPage);
    void OnTabChanged(int tab);
    // Shows the page at index and enters it.
    void Activate(int index);
    int TabOf(int index) const;
    int PageAt(int tab) const;
    // The next page with a tab, step +1 or -1, wrapping around.
    int NeighbourPage(int step) const;
    // The control id of a filed control of the sheet holding w; 0 for none.
    int SheetControlOf(QWidget* w) const;
    bool HandlePageKey(WgConfigPage* page, QKeyEvent* key);

    WgConfigPageFactory* m_factory;
    // Children of the sheet, deleted with it.
    std::array<WgConfigPage*, PAGE_COUNT> m_pages{};
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    WgHelpService* m_helpService = nullptr;
    unsigned m_captionId = 0;
    int m_active = GENERAL;
    bool m_initialized = false;
    bool m_switching = false;
};
