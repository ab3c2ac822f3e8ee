/*
 * Chooses the Connection Status badge bitmap from an adapter's facts and finds its words. When the
 * extended-range or double-rate test holds, the badge comes from one Row per combination of the
 * two. Otherwise it comes from the mode word and the infrastructure mode caps. Text maps bitmaps
 * FIRST..LAST onto consecutive string numbers from IDS_FIRST_TEXT.
 */
#include "wmapp/status/WmConnectionStatusBadge.h"

#include "platform/ResourceChain.h"
#include "zelcore/WcProfileData.h"

namespace {

// Pictures by the first mode that holds: a with g or b, else g, else a.
struct Row {
    unsigned dualBand, g, a;
};
constexpr Row kQx = {170, 172, 168};
constexpr Row kQxVela = {176, 178, 174};
constexpr Row kVela = {175, 177, 173};

constexpr unsigned kABG = 169;
constexpr unsigned kG = 171;
constexpr unsigned kA = 167;
constexpr uint32_t kAllOfABG = WC_WIRELESS_MODE_A | WC_WIRELESS_MODE_B | WC_WIRELESS_MODE_G;

}  // namespace

unsigned WmConnectionStatusBadge::Choose(const Facts& f, unsigned current) {
    if (!f.adapter) return NONE;
    if (f.qx || f.vela) {
        const Row& row = f.qx && f.vela ? kQxVela : f.qx ? kQx : kVela;
        // Only b without a matches no column here, and falls through to the mode-word tests below.
        if (f.a && (f.g || f.b)) return row.dualBand;
        if (f.g) return row.g;
        if (f.a) return row.a;
    }
    // All three mode bits must be set, not just one of them.
    if ((f.modeWord & kAllOfABG) == kAllOfABG) return kABG;
    if (f.infraModeCaps & WC_WIRELESS_MODE_G) return kG;
    if (f.infraModeCaps & WC_WIRELESS_MODE_A) return kA;
    // When nothing fits, the caller's current badge is kept.
    return current;
}

QString WmConnectionStatusBadge::Text(unsigned bitmap) {
    if (bitmap < FIRST || bitmap > LAST) return QString();
    // For example, bitmap 170 reads string IDS_FIRST_TEXT + 3.
    return ResourceChain::Instance().LoadString(IDS_FIRST_TEXT + (bitmap - FIRST));
}

QString WmConnectionStatusBadge::AccessibleName(unsigned bitmap) {
    ResourceChain& chain = ResourceChain::Instance();
    const QString words = Text(bitmap);
    if (words.isEmpty()) return chain.LoadString(IDS_PICTURE);
    return chain.FormatString(IDS_PICTURE_WITH_BADGE, {words});
}
