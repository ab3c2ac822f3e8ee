/*
 * Maps a country code to a string-table name by scanning a fixed table of 103 rows, comparing the
 * code's UTF-8 bytes exactly. GetCountryName falls back to the code itself when the code is
 * unknown and when the loaded name is empty.
 */
#include "wmapp/system/WmCountryNames.h"

#include "platform/ResourceChain.h"

#include <array>
#include <string_view>

namespace {

// One table row: the code as it is written in the table, and the number of its name string.
struct Country {
    std::string_view code;
    unsigned nameId;
};

// Japan's regulatory variants J6 to J9 share one name with JP.
constexpr std::array<Country, 103> kCountries = {
    {{"AL", 2417}, {"DZ", 2418}, {"AR", 2419}, {"AM", 2420}, {"AU", 2421}, {"AT", 2422}, {"AZ", 2423}, {"BH", 2424},
     {"BY", 2425}, {"BE", 2426}, {"BZ", 2427}, {"BO", 2428}, {"BR", 2429}, {"BN", 2430}, {"BG", 2431}, {"CA", 2432},
     {"CL", 2433}, {"CN", 2434}, {"CO", 2435}, {"CR", 2436}, {"HR", 2437}, {"CY", 2438}, {"CZ", 2439}, {"DK", 2440},
     {"DO", 2441}, {"EC", 2442}, {"EG", 2443}, {"EE", 2444}, {"FI", 2445}, {"FR", 2446}, {"GE", 2447}, {"DE", 2448},
     {"GR", 2449}, {"GT", 2450}, {"HK", 2451}, {"HU", 2452}, {"IS", 2453}, {"IN", 2454}, {"ID", 2455}, {"IR", 2456},
     {"IE", 2457}, {"IL", 2458}, {"IT", 2459}, {"JP", 2460}, {"J1", 2461}, {"J2", 2462}, {"J3", 2463}, {"J4", 2464},
     {"J5", 2465}, {"J6", 2460}, {"J7", 2460}, {"J8", 2460}, {"J9", 2460}, {"JO", 2466}, {"KZ", 2467}, {"KP", 2468},
     {"KR", 2469}, {"K2", 2470}, {"KW", 2471}, {"LV", 2472}, {"LB", 2473}, {"LI", 2474}, {"LT", 2475}, {"LU", 2476},
     {"MO", 2477}, {"MK", 2478}, {"MY", 2479}, {"MX", 2480}, {"MC", 2481}, {"MA", 2482}, {"NL", 2483}, {"NZ", 2484},
     {"NO", 2485}, {"OM", 2486}, {"PK", 2487}, {"PA", 2488}, {"PE", 2489}, {"PH", 2490}, {"PL", 2491}, {"PT", 2492},
     {"PR", 2493}, {"QA", 2494}, {"RO", 2495}, {"RU", 2496}, {"SA", 2497}, {"SG", 2498}, {"SK", 2499}, {"SL", 2500},
     {"ZA", 2501}, {"ES", 2502}, {"SE", 2503}, {"CH", 2504}, {"SY", 2505}, {"TW", 2506}, {"TH", 2507}, {"TR", 2508},
     {"UA", 2509}, {"AE", 2510}, {"GB", 2511}, {"US", 2512}, {"UY", 2513}, {"VE", 2514}, {"VN", 2515}}};

}  // namespace

unsigned WmCountryNames::NameId(const QString& code) {
    const QByteArray bytes = code.toUtf8();
    // The view points into bytes, which lives until the call ends.
    const std::string_view wanted(bytes.constData(), static_cast<size_t>(bytes.size()));
    // The first equal row wins, and the comparison is case-sensitive, so "us" is not found and
    // gives 0.
    for (const Country& country : kCountries)
        if (country.code == wanted) return country.nameId;
    return 0;
}

QString WmCountryNames::GetCountryName(const QString& code) {
    const unsigned id = NameId(code);
    if (id == 0) return code;
    const QString name = ResourceChain::Instance().LoadString(id);
    // An empty name shows the code rather than a blank.
    return name.isEmpty() ? code : name;
}
