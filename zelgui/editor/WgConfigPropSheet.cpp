/*
 * Builds the tab row, the page stack and OK and Cancel, makes the pages through a factory, and
 * routes tab clicks, Ctrl+Tab keys, Enter, Escape and F1 to them. Each tab's data holds its page
 * index, so tabs and pages stay matched when a page is missing; m_active is the page index in
 * front. m_switching marks tab changes the sheet makes itself, so OnTabChanged does not take them
 * as a user's request. Pages are entered and left only after OnInitDialog has run.
 */
#include "zelgui/editor/WgConfigPropSheet.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "zelgui/editor/WgConfigPageFactory.h"
#include "zelgui/editor/WgConfigPropSheetSteps.h"
#include "zelgui/services/WgResources.h"

namespace {

const WgLabel kLabels[] = {{WgConfigPropSheet::IDOK, 1}, {WgConfigPropSheet::IDCANCEL, 2}, {0, 0}};

// The control a key event or help request is about: the filed control of owner holding w.
int FiledControlOf(const WgDialogBase& owner, QWidget* top, QWidget* w) {
    // Walks up from w to top; a widget counts only when its id property names a control the owner
    // has filed as that same widget, so a child of a filed control reports its filed ancestor. A
    // null w, or reaching top, gives 0.
    for (; w && w != top; w = w->parentWidget()) {
        const QVariant id = w->property(WgDialogBase::CONTROL_ID_PROPERTY);
        if (id.isValid() && owner.Control(id.toInt()) == w) return id.toInt();
    }
    return 0;
}

}  // namespace

// Help topics of OK and Cancel: the sheet's template range (the pages' come after it).
const WgHelpEntry WgConfigPropSheet::m_dwHelpMap[] = {{IDOK, 0x0FA00001}, {IDCANCEL, 0x0FA00002}, {0, 0}};

// The caption number is kept so OnInitDialog sets the caption again; the text constructor leaves
// it 0, so its caption stays as given.
WgConfigPropSheet::WgConfigPropSheet(unsigned captionId, QWidget* parent, int firstPage)
    : WgDialog(0, parent), m_factory(&WgConfigPageFactory::Standard()), m_captionId(captionId) {
    Build(firstPage);
    SetDialogCaption(captionId);
}

WgConfigPropSheet::WgConfigPropSheet(const QString& caption, QWidget* parent, int firstPage)
    : WgDialog(0, parent), m_factory(&WgConfigPageFactory::Standard()) {
    Build(firstPage);
    SetCaption(caption);
}

WgConfigPropSheet::~WgConfigPropSheet() = default;

void WgConfigPropSheet::Build(int firstPage) {
    // firstPage is not checked here; Initialize moves an index out of range to General.
    m_active = firstPage;
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setSizeGripEnabled(true);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    AddControl(IDC_TABS, m_tabs);
    outer->addWidget(m_tabs);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frame);
    m_stack = new QStackedWidget(frame);
    frameLayout->addWidget(m_stack);
    outer->addWidget(frame, 1);

    outer->addSpacing(8);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = m_buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, m_buttons->button(QDialogButtonBox::Cancel));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &WgConfigPropSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &WgConfigPropSheet::reject);
    outer->addWidget(m_buttons);

    connect(m_tabs, &QTabBar::currentChanged, this, &WgConfigPropSheet::OnTabChanged);
}

void WgConfigPropSheet::SetPageFactory(WgConfigPageFactory* factory) {
    // Null brings back the editor's own pages.
    m_factory = factory ? factory : &WgConfigPageFactory::Standard();
}

void WgConfigPropSheet::SetHelpService(WgHelpService* service) {
    m_helpService = service;
    WgDialog::SetHelpService(service);
    // Pages made later receive the service in Initialize.
    for (WgConfigPage* page : m_pages)
        if (page) page->SetHelpService(service);
}

int WgConfigPropSheet::Initialize(const WgVirtualAdapter* adapter, WcProfileData* profile, int inAutoList,
                                  WgInvoker invoker) {
    // Nothing is made or set, so the sheet stays without pages.
    if (!adapter || !profile) return 0;
    SetInvoker(invoker);
    // Adding the first tab makes it current; that is no choice of the user's.
    m_switching = true;
    for (int index = 0; index < PAGE_COUNT; ++index) {
        // A second Initialize keeps the pages already made and only hands them the new records.
        if (!m_pages[index]) {
            std::unique_ptr<WgConfigPage> made = m_factory->CreatePage(index, inAutoList != 0);
            if (!made) continue;
            // The stack takes the page as its child, so the sheet deletes it; m_pages holds plain
            // pointers.
            WgConfigPage* page = made.release();
            // A page is a part of the sheet, never a window of its own.
            page->setWindowFlags(Qt::Widget);
            m_stack->addWidget(page);
            page->SetHost(this);
            page->SetHelpService(m_helpService);
            // Lets HandlePageKey see key presses that reach the page.
            page->installEventFilter(this);
            m_pages[index] = page;
            const int tab = m_tabs->addTab(WgResources::LoadString(page->TabCaptionId()));
            // Tabs are added only for pages that exist, so with no Security page tab 1 carries
            // page index 2.
            m_tabs->setTabData(tab, index);
        }
        m_pages[index]->SetRecords(adapter, profile, invoker);
    }
    // A first page out of range means General; a page the factory did not make, the next one.
    if (m_active < 0 || m_active >= PAGE_COUNT) m_active = GENERAL;
    // Example: with General missing and firstPage 0, NeighbourPage(+1) tries 1, then 2. If no page
    // exists at all, nothing is put in front.
    if (!GetPage(m_active)) m_active = NeighbourPage(+1);
    if (GetPage(m_active)) {
        m_tabs->setCurrentIndex(TabOf(m_active));
        m_stack->setCurrentWidget(m_pages[m_active]);
    }
    m_switching = false;
    return 1;
}

WgConfigPage* WgConfigPropSheet::GetPage(int index) const {
    return index >= 0 && index < PAGE_COUNT ? m_pages[index] : nullptr;
}

int WgConfigPropSheet::TabOf(int index) const {
    for (int tab = 0; tab < m_tabs->count(); ++tab)
        if (m_tabs->tabData(tab).toInt() == index) return tab;
    return -1;
}

int WgConfigPropSheet::PageAt(int tab) const {
    return tab >= 0 && tab < m_tabs->count() ? m_tabs->tabData(tab).toInt() : -1;
}

int WgConfigPropSheet::NeighbourPage(int step) const {
    for (int n = 1; n <= PAGE_COUNT; ++n) {
        // The double modulo keeps the index positive: from page 0 with step -1, (-1 % 3 + 3) % 3 =
        // 2. n reaches PAGE_COUNT, so a lone page finds itself.
        const int index = ((m_active + step * n) % PAGE_COUNT + PAGE_COUNT) % PAGE_COUNT;
        if (m_pages[index]) return index;
    }
    return m_active;
}

bool WgConfigPropSheet::OnInitDialog() {
    // Set before the pages are entered, since Activate enters a page only after initialization.
    m_initialized = true;
    if (m_captionId != 0) SetDialogCaption(m_captionId);
    ApplyLabels(kLabels);
    m_tabs->setAccessibleName(Caption());
    // Every page gets its texts now, so the window takes the size of the largest one.
    for (WgConfigPage* page : m_pages)
        if (page) page->OnInitDialog();
    // Entered only now; Initialize showed the first page without entering it.
    if (GetPage(m_active)) Activate(m_active);
    return true;
}

void WgConfigPropSheet::setVisible(bool visible) {
    // Texts and the first page go in before the window takes its size from them.
    if (visible && !m_initialized) OnInitDialog();
    WgDialog::setVisible(visible);
}

void WgConfigPropSheet::Activate(int index) {
    m_active = index;
    // Raised while the tab moves so OnTabChanged does not request the page again.
    m_switching = true;
    m_tabs->setCurrentIndex(TabOf(index));
    m_switching = false;
    m_stack->setCurrentWidget(m_pages[index]);
    if (m_initialized) m_pages[index]->OnSetActive();
}

void WgConfigPropSheet::SetActivePage(int index) {
    // Unlike RequestPage, the page in front is not asked to leave.
    if (!GetPage(index)) return;
    Activate(index);
}

bool WgConfigPropSheet::RequestPage(int index) {
    if (!GetPage(index)) return false;
    if (index == m_active) return true;
    const int from = m_active;
    WgConfigPage* leaving = GetPage(from);
    // Before initialization no page has been entered, so none is asked to leave.
    const bool left = !m_initialized || !leaving || leaving->OnKillActive();
    // The page being left may have sent the user to another page itself.
    if (!left || m_active != from) {
        m_switching = true;
        // The tab row already shows the clicked tab, so it goes back to the page really in front.
        // The result is true only when the page being left itself sent the user to the requested
        // page.
        m_tabs->setCurrentIndex(TabOf(m_active));
        m_switching = false;
        return m_active == index;
    }
    Activate(index);
    return true;
}

void WgConfigPropSheet::OnTabChanged(int tab) {
    if (m_switching) return;
    RequestPage(PageAt(tab));
}

void WgConfigPropSheet::UpdateProfile(WcProfileData* profile) {
    if (!profile) return;
    // Each step sees the record as the page before it wrote it; a missing page is skipped, but the
    // step after it still runs.
    if (WgConfigPage* general = GetPage(GENERAL)) general->UpdateProfile(profile);
    WgConfigPropSheetSteps::BeforeSecurityStore(*profile);
    if (WgConfigPage* security = GetPage(SECURITY)) security->UpdateProfile(profile);
    WgConfigPropSheetSteps::BeforeAdvancedStore(*profile);
    if (WgConfigPage* advanced = GetPage(ADVANCED)) advanced->UpdateProfile(profile);
    WgConfigPropSheetSteps::AfterStore(*profile);
}

void WgConfigPropSheet::OnOK() {
    WgConfigPage* active = GetPage(m_active);
    // A refusal keeps the dialog open on the page at fault.
    if (active && !active->OnKillActive()) return;
    QDialog::accept();
}

void WgConfigPropSheet::OnCancel() { QDialog::reject(); }

unsigned WgConfigPropSheet::HelpTopic(int controlId) const {
    // The sheet's table answers only OK and Cancel; any other id, 0 included, falls back to the
    // topic of the page in front, or to 0 when there is no page.
    if (const unsigned own = FindHelpId(m_dwHelpMap, controlId)) return own;
    const WgConfigPage* page = GetPage(m_active);
    return page ? page->PageHelpTopic() : 0;
}

bool WgConfigPropSheet::OnHelpInfo(int controlId) {
    const unsigned topic = HelpTopic(controlId);
    if (!m_helpService || topic == 0) return false;
    return m_helpService->ShowHelp(this, topic);
}

bool WgConfigPropSheet::event(QEvent* e) {
    // Help asked where no page control answered it: OK, Cancel, or the page as a whole.
    if (e->type() == QEvent::WhatsThis) {
        auto* help = static_cast<QHelpEvent*>(e);
        // childAt gives null over empty space, which FiledControlOf turns into 0, the page's
        // topic. The event is always taken, so nothing below handles it.
        OnHelpInfo(FiledControlOf(*this, this, childAt(help->pos())));
        return true;
    }
    return WgDialog::event(e);
}

void WgConfigPropSheet::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        OnHelpInfo(FiledControlOf(*this, this, focusWidget()));
        e->accept();
        return;
    }
    // Ctrl+Tab and Ctrl+Page Down go one page on, with Shift or Page Up one page back.
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    // Qt reports Shift+Tab as Backtab, so Ctrl+Shift+Tab arrives as Backtab and counts as back.
    if (ctrl && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_PageDown ||
                 e->key() == Qt::Key_PageUp)) {
        const bool back =
            e->key() == Qt::Key_PageUp || e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && shift);
        // The page in front may refuse, and then the tabs stay as they were.
        RequestPage(NeighbourPage(back ? -1 : +1));
        e->accept();
        return;
    }
    WgDialog::keyPressEvent(e);
}

bool WgConfigPropSheet::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        for (WgConfigPage* page : m_pages)
            if (page && watched == page && HandlePageKey(page, static_cast<QKeyEvent*>(e))) return true;
    }
    return WgDialog::eventFilter(watched, e);
}

bool WgConfigPropSheet::HandlePageKey(WgConfigPage* page, QKeyEvent* key) {
    // A page is a dialog of its own to Qt: Escape and Enter would close the page instead of the
    // sheet, and F1 would find only the page's table.
    if (key->matches(QKeySequence::Cancel)) {
        reject();
        return true;
    }
    const bool plain =
        key->modifiers() == Qt::NoModifier || (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // Runs the sheet's accept, the same path as the OK button.
        accept();
        return true;
    }
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        const int controlId = FiledControlOf(*page, page, page->focusWidget());
        // The page's own table is tried first; where it has no topic, the sheet answers, which for
        // 0 is the topic of the page in front.
        if (!page->OnHelpInfo(controlId)) OnHelpInfo(0);
        return true;
    }
    return false;
}
