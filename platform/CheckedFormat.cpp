/*
 * Checks that a list of typed arguments fits a format text before filling it, so a mismatch gives
 * false instead of reaching snprintf with the wrong type. Two syntaxes are handled. Printf-style
 * conversions are parsed by Parse into Conversion records and consumed in order. Insert-style
 * texts are parsed by ParseInserts into pieces that name their argument by number. Both paths
 * check each argument with Fit, then build the result through One. One formats numbers via
 * snprintf with a conversion it writes itself and handles characters and texts in Qt. Widths and
 * precisions above MAX_FIELD are rejected while parsing, which bounds what snprintf can produce.
 */
#include "platform/CheckedFormat.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int MAX_FIELD = 512;

// start and end let Format copy the text between conversions. type groups letters by the argument
// kind they need, while letter is what snprintf receives.
struct Conversion {
    int start = 0;  // position of '%'
    int end = 0;    // one past the conversion character
    QString flags;
    int width = -1;
    int precision = -1;
    bool wide = false;  // ll or I64
    char type = 0;      // 'd', 'u', 'c', 's', 'f' class letter, '%' for a literal
    char letter = 0;    // the conversion character as written
};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Reads a run of digits; false when it is longer than any field we accept.
bool ReadNumber(const QString& f, int& i, int& value) {
    // The check after each digit stops once the value passes MAX_FIELD, so "%600d" fails and int
    // cannot overflow. An empty run leaves value at 0.
    value = 0;
    while (i < f.size() && IsDigit(f[i])) {
        value = value * 10 + (f[i].unicode() - u'0');
        if (value > MAX_FIELD) return false;
        ++i;
    }
    return true;
}

// Reads one conversion after its '%' (flags, width, precision, length, letter); i ends on the letter.
bool ParseSpec(const QString& f, int& i, Conversion& c) {
    while (i < f.size() && QStringLiteral("-+ #0").contains(f[i])) c.flags += f[i++];
    if (i < f.size() && IsDigit(f[i]) && !ReadNumber(f, i, c.width)) return false;
    // A '.' with no digits gives precision 0, as printf reads "%.f".
    if (i < f.size() && f[i] == u'.') {
        ++i;
        if (!ReadNumber(f, i, c.precision)) return false;
    }
    QString length;
    // I64 is tried before the two-letter ll and hh, and those before single letters, so "lld" is
    // read as ll and d.
    if (f.mid(i, 3) == QLatin1String("I64")) {
        length = QStringLiteral("I64");
    } else if (f.mid(i, 2) == QLatin1String("ll") || f.mid(i, 2) == QLatin1String("hh")) {
        length = f.mid(i, 2);
    } else if (i < f.size() && (f[i] == u'l' || f[i] == u'h' || f[i] == u'L')) {
        length = f.mid(i, 1);
    }
    i += length.size();
    // A '%' at the very end, or followed only by flags, width or length, has no letter, and the
    // whole format is invalid.
    if (i >= f.size()) return false;
    const char16_t letter = f[i].unicode();
    c.letter = static_cast<char>(letter);
    c.wide = length == QLatin1String("ll") || length == QLatin1String("I64");
    switch (letter) {
    case u'd':
    case u'i': c.type = 'd'; break;
    case u'u':
    case u'x':
    case u'X':
    case u'o': c.type = 'u'; break;
    case u'c': c.type = 'c'; break;
    case u's':
    case u'S': c.type = 's'; break;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G': c.type = 'f'; break;
    case u'%': c.type = '%'; break;
    default: return false;
    }
    // A length modifier only means something for its own kind of value.
    if (!length.isEmpty()) {
        bool integer = c.type == 'd' || c.type == 'u';
        // Integers accept ll, hh, l, h and I64; floating point accepts only L; s and c accept only
        // l. So "%Lf" passes, but "%lf", "%Ld" and "%hs" fail.
        bool ok = (integer && length != QLatin1String("L")) || (c.type == 'f' && length == QLatin1String("L")) ||
                  ((c.type == 's' || c.type == 'c') && length == QLatin1String("l"));
        if (!ok) return false;
    }
    // A literal "%%" must be bare; "%5%" is rejected.
    if (c.type == '%' && (!c.flags.isEmpty() || c.width >= 0 || c.precision >= 0 || !length.isEmpty())) return false;
    return true;
}

// Any invalid conversion rejects the whole format. end is one past the letter where ParseSpec left
// i.
bool Parse(const QString& f, std::vector<Conversion>& out) {
    for (int i = 0; i < f.size(); ++i) {
        if (f[i] != u'%') continue;
        Conversion c;
        c.start = i++;
        if (!ParseSpec(f, i, c)) return false;
        c.end = i + 1;
        out.push_back(c);
    }
    return true;
}

// A piece of an insert-style text: plain text, or argument `insert` (1-based) with its conversion.
struct InsertPiece {
    QString text;
    // 0 marks a plain-text piece, since inserts count from 1.
    int insert = 0;
    Conversion conversion;
};

// Insert-style texts ("%1", "%2!d!", "%%", "%n"...), as message texts of the platform are written.
bool ParseInserts(const QString& f, std::vector<InsertPiece>& out) {
    QString plain;
    // Plain characters and escapes gather in plain and become one piece when an insert or the end
    // of the text is reached.
    auto flush = [&] {
        if (!plain.isEmpty()) out.push_back({plain, 0, {}});
        plain.clear();
    };
    for (int i = 0; i < f.size(); ++i) {
        if (f[i] != u'%') {
            plain += f[i];
            continue;
        }
        if (++i >= f.size()) return false;
        const QChar next = f[i];
        if (next >= u'1' && next <= u'9') {
            int insert = next.unicode() - u'0';
            // At most two digits are read, so "%12" is argument 12, and "%123" is argument 12
            // followed by the text "3".
            if (i + 1 < f.size() && IsDigit(f[i + 1])) insert = insert * 10 + (f[++i].unicode() - u'0');
            Conversion c;
            c.type = 's';
            c.letter = 's';
            // Without a "!...!" part an insert is plain text. With one, the part between the marks
            // is parsed as a printf conversion without its '%' and must end exactly at its letter:
            // "%2!5d!" gives width 5, while "%2!d x!" and "%1!%!" fail.
            if (i + 1 < f.size() && f[i + 1] == u'!') {
                int close = f.indexOf(u'!', i + 2);
                if (close < 0) return false;
                QString desc = f.mid(i + 2, close - i - 2);
                int j = 0;
                if (desc.isEmpty() || !ParseSpec(desc, j, c) || j != desc.size() - 1 || c.type == '%') return false;
                i = close;
            }
            flush();
            out.push_back({QString(), insert, c});
            continue;
        }
        switch (next.unicode()) {
        case u'%': plain += u'%'; break;
        case u'n': plain += u'\n'; break;
        case u'r': plain += u'\r'; break;
        case u't': plain += u'\t'; break;
        case u'.': plain += u'.'; break;
        case u'!': plain += u'!'; break;
        case u' ': plain += u' '; break;
        // Anything after "%0" is ignored unchecked.
        case u'0': flush(); return true;  // the text ends here
        default: return false;
        }
    }
    flush();
    return true;
}

// 'c' takes an integer argument, and d and u accept either signedness; One converts between them.
bool Fit(const Conversion& c, const FormatArg& a) {
    switch (c.type) {
    case 'd':
    case 'u':
    case 'c': return a.GetKind() == FormatArg::Kind::Int || a.GetKind() == FormatArg::Kind::UInt;
    case 's': return a.GetKind() == FormatArg::Kind::Text;
    case 'f': return a.GetKind() == FormatArg::Kind::Double;
    default: return false;
    }
}

// Width counts UTF-16 code units, so a character outside the basic plane takes two.
QString Pad(const QString& text, const Conversion& c) {
    if (c.width <= text.size()) return text;
    QString fill(c.width - text.size(), u' ');
    return c.flags.contains(u'-') ? text + fill : fill + text;
}

// Formats one number through snprintf with a conversion we built ourselves, so the argument's type
// always matches what snprintf reads.
template <typename T>
QString Number(const Conversion& c, const char* length, char letter, T value) {
    // '#' is dropped for d, i and u and kept for x, o and floating point.
    std::string desc = "%";
    for (QChar flag : c.flags)
        if (flag != u'#' || (letter != 'd' && letter != 'i' && letter != 'u'))
            desc += static_cast<char>(flag.unicode());
    if (c.width >= 0) desc += std::to_string(c.width);
    if (c.precision >= 0) {
        desc += '.';
        desc += std::to_string(c.precision);
    }
    desc += length;
    desc += letter;
    char buffer[2 * MAX_FIELD + 400];
    // Callers pass "ll" with a long long or unsigned long long and "" with a double, so the built
    // conversion agrees with value's type. n is the length snprintf wanted, and longer output is
    // cut to what fits.
    int n = std::snprintf(buffer, sizeof buffer, desc.c_str(), value);
    if (n < 0) return QString();
    return QString::fromLocal8Bit(buffer, std::min<int>(n, sizeof buffer - 1));
}

QString One(const Conversion& c, const FormatArg& a) {
    switch (c.type) {
    case 'd': {
        // A UInt argument is printed as a signed number, so 5u under "%d" shows 5.
        long long v = a.GetKind() == FormatArg::Kind::Int ? a.Int() : static_cast<long long>(a.UInt());
        return Number(c, "ll", c.letter, v);
    }
    case 'u': {
        unsigned long long v;
        // With "%llu" or "%I64u" a negative Int keeps all 64 bits, so -1 prints
        // 18446744073709551615; plain "%u" prints 4294967295.
        if (a.GetKind() == FormatArg::Kind::UInt) {
            v = a.UInt();
        } else if (c.wide) {
            v = static_cast<unsigned long long>(a.Int());
        } else {
            // Without a 64-bit length a negative number shows as its 32-bit pattern, as the
            // texts were written for.
            v = static_cast<uint32_t>(a.Int());
        }
        return Number(c, "ll", c.letter, v);
    }
    case 'c': {
        unsigned long long code =
            a.GetKind() == FormatArg::Kind::Int ? static_cast<unsigned long long>(a.Int()) : a.UInt();
        // Zero, values past the last code point and surrogate halves all become U+FFFD. A negative
        // Int lands there too, as it converts to a huge unsigned value.
        char32_t ch = code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? U'\uFFFD'
                                                                                         : static_cast<char32_t>(code);
        return Pad(QString::fromUcs4(&ch, 1), c);
    }
    case 's': {
        QString text = a.Text();
        // Precision cuts the text to that many UTF-16 units, one fewer if the cut would split a
        // surrogate pair: precision 3 on "ab" followed by an emoji keeps "ab".
        if (c.precision >= 0 && text.size() > c.precision) {
            int keep = c.precision;
            if (keep > 0 && text[keep - 1].isHighSurrogate()) --keep;  // never half a character
            text.truncate(keep);
        }
        return Pad(text, c);
    }
    // No length modifier is passed, since the value is a double; an L in the format only passes
    // the check.
    case 'f': return Number(c, "", c.letter, a.Double());
    default: return QString();
    }
}

}  // namespace

// Unlike Fits, arguments may go unused or be used more than once. Only an insert beyond the list
// fails, e.g. "%3" with two arguments.
bool CheckedFormat::FitsInserts(const QString& format, std::span<const FormatArg> args) {
    std::vector<InsertPiece> pieces;
    if (!ParseInserts(format, pieces)) return false;
    for (const InsertPiece& p : pieces)
        if (p.insert && (p.insert > static_cast<int>(args.size()) || !Fit(p.conversion, args[p.insert - 1])))
            return false;
    return true;
}

// The second parse of the same text cannot fail, since FitsInserts just parsed it successfully.
bool CheckedFormat::FormatInserts(const QString& format, std::span<const FormatArg> args, QString& out) {
    if (!FitsInserts(format, args)) return false;
    std::vector<InsertPiece> pieces;
    ParseInserts(format, pieces);
    QString result;
    for (const InsertPiece& p : pieces) result += p.insert ? One(p.conversion, args[p.insert - 1]) : p.text;
    out = result;
    return true;
}

namespace {

// The arguments fit the parsed conversions one by one, and none is left over.
bool FitsParsed(const std::vector<Conversion>& conversions, std::span<const FormatArg> args) {
    size_t next = 0;
    for (const Conversion& c : conversions) {
        // A literal "%%" takes no argument, so "%d%%" needs exactly one Int or UInt.
        if (c.type == '%') continue;
        if (next >= args.size() || !Fit(c, args[next])) return false;
        ++next;
    }
    return next == args.size();
}

}  // namespace

bool CheckedFormat::Fits(const QString& format, std::span<const FormatArg> args) {
    std::vector<Conversion> conversions;
    return Parse(format, conversions) && FitsParsed(conversions, args);
}

bool CheckedFormat::Format(const QString& format, std::span<const FormatArg> args, QString& out) {
    // One parse serves both the check and the filling: the status texts are formatted at every tick.
    std::vector<Conversion> conversions;
    if (!Parse(format, conversions) || !FitsParsed(conversions, args)) return false;
    QString result;
    int from = 0;
    size_t next = 0;
    for (const Conversion& c : conversions) {
        // Text before each conversion is copied unchanged, "%%" becomes one '%', and next never
        // passes the argument count, because FitsParsed checked it.
        result += format.mid(from, c.start - from);
        result += c.type == '%' ? QStringLiteral("%") : One(c, args[next++]);
        from = c.end;
    }
    result += format.mid(from);
    out = result;
    return true;
}
