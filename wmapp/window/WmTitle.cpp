/*
 * Builds the title from resource strings and the status source's profile, and remembers the last
 * title so the window is retitled only on a real change.
 */
#include "wmapp/window/WmTitle.h"

#include "platform/ResourceChain.h"
#include "wmapp/app/WmTrace.h"
#include "wmapp/status/WmStatusSource.h"

namespace {
constexpr unsigned IDS_CAPTION = 8102;
constexpr unsigned IDS_CURRENT_PROFILE = 115;
constexpr unsigned IDS_DISABLED = 2204;
}  // namespace

QString WmTitle::Build(const QString& profileName, std::optional<bool> disabled) {
    const ResourceChain& chain = ResourceChain::Instance();
    QString title = chain.LoadString(IDS_CAPTION) + chain.LoadString(IDS_CURRENT_PROFILE) + profileName;
    // An unreadable disabled state is traced and the title gets no suffix.
    if (!disabled) TracePrint("WmAppPropSheet::TitleBarTimer(): Failed to get disable status\n");
    else if (*disabled) title += chain.LoadString(IDS_DISABLED);
    return title;
}

QString WmTitle::Build(WmStatusSource& source) {
    std::string name;
    // No readable or an empty profile name gives the caption and profile label with no name, and
    // the disabled state is not asked.
    if (!source.GetActiveProfileName(name) || name.empty()) return Build(QString(), false);
    bool disabled = false;
    std::optional<bool> known;
    if (source.IsProfileDisabled(name, disabled)) known = disabled;
    return Build(QString::fromStdString(name), known);
}

bool WmTitle::Update(const QString& title) {
    // Example: "Home" after "home" returns false, and m_last keeps "home".
    if (title.compare(m_last, Qt::CaseInsensitive) == 0) return false;
    m_last = title;
    return true;
}
