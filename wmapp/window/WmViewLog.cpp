/*
 * Describe flattens the tray state, the front page's named labels and bars, and the scan list into
 * tab-separated lines; Write replaces the file only when those lines changed since the last
 * successful write.
 */
#include "wmapp/window/WmViewLog.h"

#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QWidget>

#include <cstdlib>

namespace {

// Backslashes are doubled first so the ones added for \n and \t stay single; a real tab becomes \t
// while a literal backslash followed by t becomes \\t.
QString Field(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

QString Line(std::initializer_list<QString> fields) {
    QStringList escaped;
    for (const QString& f : fields) escaped << Field(f);
    return escaped.join(QLatin1Char('\t'));
}

}  // namespace

std::unique_ptr<WmViewLog> WmViewLog::FromEnvironment() {
    const char* path = std::getenv(kVariable);
    // An unset and an empty variable both mean no log.
    if (!path || !*path) return nullptr;
    return std::make_unique<WmViewLog>(QString::fromLocal8Bit(path));
}

QStringList WmViewLog::Describe(unsigned trayPicture, const QString& tooltip, const QString& caption,
                                const QWidget* page, const std::vector<WcBSSID>& networks) {
    QStringList lines;
    lines << Line({QStringLiteral("tray"), QString::number(trayPicture), tooltip});
    if (page) {
        lines << Line({QStringLiteral("page"), caption});
        // What assistive tools read: every value that carries a name, in the page's order.
        for (const QWidget* w : page->findChildren<QWidget*>()) {
            // Unnamed widgets are skipped, and so are widgets hidden within the page, even while
            // the page itself is hidden; named widgets that are neither labels nor bars give no
            // line.
            if (w->accessibleName().isEmpty() || !w->isVisibleTo(page)) continue;
            if (const auto* label = qobject_cast<const QLabel*>(w))
                lines << Line({QStringLiteral("value"), w->accessibleName(), label->text()});
            else if (const auto* bar = qobject_cast<const QProgressBar*>(w))
                lines << Line({QStringLiteral("bar"), w->accessibleName(), QString::number(bar->value())});
        }
    }
    for (const WcBSSID& n : networks)
        lines << Line({QStringLiteral("network"), QString::fromStdString(n.ssid),
                       QString::fromStdString(n.bssid.ToString()), QString::number(n.channel),
                       QString::number(n.signal)});
    return lines;
}

bool WmViewLog::Write(const QStringList& lines) {
    // m_any lets a first empty description still create the file, since it equals the empty
    // m_written.
    if (m_any && lines == m_written) return true;
    // Written beside and renamed over, so a reader never meets half a picture.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // After a failed open or commit m_written keeps the old lines, so the same lines are tried
    // again next time.
    if (!file.commit()) return false;
    m_written = lines;
    m_any = true;
    return true;
}
