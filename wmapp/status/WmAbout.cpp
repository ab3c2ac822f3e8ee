/*
 * Builds the About dialog and fills it once, on its first show. The product name and bottom line
 * come from string resources, the component versions from the adapter information source, and the
 * driver version from the source as text. ReadVersions asks for the version record only from a
 * client above interface version 1, and it keeps zeros when the read fails. Lines turns the record
 * into four texts, and an all-zero entry shows the empty-version string. Each value label takes
 * its row label's text as its accessible name.
 */
#include "wmapp/status/WmAbout.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <string>

#include "platform/ResourceChain.h"
#include "wmapp/status/WmAdapterInformationSource.h"

namespace {

// String shown instead of digits for an all-zero version entry.
constexpr unsigned IDS_EMPTY_VERSION = 148;
constexpr unsigned IDS_BOTTOM_LINE = 8001;
constexpr unsigned IDS_PRODUCT_NAME = 8100;

// Rows of versions: label, its string, value control.
struct Row {
    int label;
    unsigned stringId;
    int value;
};
// Label id, string number and value id for each version row. BuildLayout and the accessible names
// use the ids, while OnInitDialog's label table repeats the string numbers.
constexpr Row kRows[] = {
    {1006, 2209, WmAbout::IDC_UTILITY_VERSION},        {1007, 2236, WmAbout::IDC_APP_INTERFACE_VERSION},
    {1008, 2237, WmAbout::IDC_AUTH_INTERFACE_VERSION}, {1010, 2238, WmAbout::IDC_AUTH_DRIVER_VERSION},
    {1123, 2239, WmAbout::IDC_DRIVER_VERSION},
};

bool IsZero(const WcVersionEntry& e) { return e.major == 0 && e.minor == 0 && e.build == 0 && e.revision == 0; }

bool Same(const WcVersionEntry& a, const WcVersionEntry& b) {
    return a.major == b.major && a.minor == b.minor && a.build == b.build && a.revision == b.revision;
}

}  // namespace

QString WmAbout::VersionText(const WcVersionEntry& e) {
    if (IsZero(e)) return ResourceChain::Instance().LoadString(IDS_EMPTY_VERSION);
    return QStringLiteral("%1.%2.%3.%4").arg(e.major).arg(e.minor).arg(e.build).arg(e.revision);
}

WmAbout::VersionLines WmAbout::Lines(const WcVersionInfo& info) {
    VersionLines lines;
    lines.utility = VersionText(info.entries[WC_VERSION_CONFIG_UTILITY]);
    lines.appInterface = VersionText(info.entries[WC_VERSION_APP_INTERFACE]);
    if (!Same(info.entries[WC_VERSION_APP_INTERFACE], info.entries[WC_VERSION_APP_INTERFACE_IMPL]))
        lines.appInterface += QStringLiteral(" / ") + VersionText(info.entries[WC_VERSION_APP_INTERFACE_IMPL]);
    lines.authInterface = VersionText(info.entries[WC_VERSION_AUTH_INTERFACE]);
    lines.authDriver = VersionText(info.entries[WC_VERSION_AUTH_DRIVER]);
    return lines;
}

WcVersionInfo WmAbout::ReadVersions(WmAdapterInformationSource& source) {
    WcVersionInfo info{};
    // Older libraries have no version record; a failed read must not leave part of one.
    WcVersionInfo read{};
    // The && short-circuits, so GetVersionInfo is never called on a client at interface version 1
    // or below.
    if (source.GetClientVersion() > 1 && source.GetVersionInfo(read)) info = read;
    return info;
}

// Only the layout is built here; every text waits for OnInitDialog on the first show.
WmAbout::WmAbout(WmAdapterInformationSource* source, QWidget* parent)
    : QDialog(parent), WmDialogBase(this), m_source(source) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    BuildLayout();
}

WmAbout::~WmAbout() = default;

int WmAbout::Run(WmAdapterInformationSource& source, QWidget* parent) {
    WmAbout dialog(&source, parent);
    return dialog.exec();
}

// Rows follow kRows order, with only the value column stretching. The values are selectable by
// mouse so their text can be copied.
void WmAbout::BuildLayout() {
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(12);
    auto* title = new QLabel(this);
    title->setAlignment(Qt::AlignCenter);
    AddControl(IDC_TITLE, title);
    outer->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const Row& r : kRows) {
        auto* label = new QLabel(this);
        auto* value = new QLabel(this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        AddControl(r.label, label);
        AddControl(r.value, value);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }
    outer->addLayout(grid);

    auto* bottom = new QLabel(this);
    bottom->setAlignment(Qt::AlignCenter);
    bottom->setWordWrap(true);
    AddControl(IDC_BOTTOM_LINE, bottom);
    outer->addWidget(bottom);

    // Wide enough for the usual line of text at the bottom to stay on one line.
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);

    // OK goes straight to accept, because this dialog has nothing to store.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    AddControl(IDOK, buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);
}

// Spontaneous shows are skipped, and m_initialized keeps the texts from being read again on a
// later show.
void WmAbout::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !m_initialized) OnInitDialog();
    QDialog::showEvent(event);
}

bool WmAbout::OnInitDialog() {
    m_initialized = true;
    static const WmLabel kLabels[] = {{CAPTION_ID, IDS_CAPTION},
                                      {1006, 2209},
                                      {1007, 2236},
                                      {1008, 2237},
                                      {1010, 2238},
                                      {1123, 2239},
                                      {IDOK, 1},
                                      {0, 0}};
    ApplyLabels(kLabels);
    const ResourceChain& chain = ResourceChain::Instance();
    SetControlText(IDC_TITLE, chain.LoadString(IDS_PRODUCT_NAME));
    SetControlText(IDC_BOTTOM_LINE, chain.LoadString(IDS_BOTTOM_LINE));

    // Without a source, every version line comes from an all-zero record and so shows the
    // empty-version string.
    const VersionLines lines = Lines(m_source ? ReadVersions(*m_source) : WcVersionInfo{});
    SetControlText(IDC_UTILITY_VERSION, lines.utility);
    SetControlText(IDC_APP_INTERFACE_VERSION, lines.appInterface);
    SetControlText(IDC_AUTH_INTERFACE_VERSION, lines.authInterface);
    SetControlText(IDC_AUTH_DRIVER_VERSION, lines.authDriver);
    // The driver row stays empty when there is no source or when the source cannot give the file
    // version.
    std::string driver;
    SetControlText(IDC_DRIVER_VERSION,
                   m_source && m_source->GetDriverFileVersionStr(driver) ? QString::fromStdString(driver) : QString());
    // The value says what it is to assistive tools: its row's label.
    for (const Row& r : kRows)
        if (QWidget* value = Control(r.value)) value->setAccessibleName(ControlText(r.label));

    // Starting from the label's own font keeps its family; only the weight and point size change.
    QFont font = Control(IDC_TITLE)->font();
    font.setWeight(QFont::Black);
    font.setPointSize(TITLE_POINT_SIZE);
    Control(IDC_TITLE)->setFont(font);
    return true;
}
