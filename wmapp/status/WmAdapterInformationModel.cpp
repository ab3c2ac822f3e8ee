#include "wmapp/status/WmAdapterInformationModel.h"

#include <QDate>
#include <QTime>

#include <ctime>
#include <string>

#include "platform/ResourceChain.h"
#include "wmapp/status/WmAdapterInformationSource.h"

namespace {

constexpr unsigned IDS_UNAVAILABLE = 31;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString WmAdapterInformationModel::TimeFormat(const QLocale& locale) {
    // The long format carries the seconds and, as "t", the time zone, which a file time shown in
    // local time does not need. Quoted text stays as it is.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out.append(c);
    }
    return out.simplified();
}

QString WmAdapterInformationModel::DriverDateText(int64_t seconds, const QLocale& locale) {
    tzset();
    const time_t t = static_cast<time_t>(seconds);
    if (static_cast<int64_t>(t) != seconds) return QString();
    struct tm local {};
    if (!localtime_r(&t, &local)) return QString();
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    const QTime time(local.tm_hour, local.tm_min, local.tm_sec);
    if (!date.isValid() || !time.isValid()) return QString();
    return locale.toString(date, QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(time, TimeFormat(locale));
}

void WmAdapterInformationModel::Read(WmAdapterInformationSource& source, const QLocale& locale) {
    m_view = WmAdapterInformationView();
    std::string text;
    if (source.GetDriverFileVersionStr(text)) m_view.driverVersion = FromUtf8(text);
    if (source.GetDriverFilePath(text)) m_view.driverPath = FromUtf8(text);
    if (source.GetSerialNumber(text)) m_view.serialNumber = FromUtf8(text);
    int64_t written = 0;
    if (source.GetDriverFileWritten(written)) m_view.driverDate = DriverDateText(written, locale);
    if (source.GetName(text)) m_view.cardName = FromUtf8(text);
    if (source.GetMacAddress(text)) m_view.macAddress = FromUtf8(text);

    // The client name belongs to the profile this program activated; while the system's wireless
    // service runs the adapter, or without an active profile, there is none to show.
    WcProfileData profile;
    if (source.IsZeroConfigEnabled()) {
        m_view.clientName = ResourceChain::Instance().LoadString(IDS_UNAVAILABLE);
    } else {
        switch (source.GetActiveProfileData(profile)) {
        case WmAdapterInformationSource::ProfileRead::None:
            m_view.clientName = ResourceChain::Instance().LoadString(IDS_UNAVAILABLE);
            break;
        case WmAdapterInformationSource::ProfileRead::Read: m_view.clientName = FromUtf8(profile.clientName); break;
        case WmAdapterInformationSource::ProfileRead::Unreadable: break;
        }
    }

    m_view.serialVisible = source.GetOemFeatures() != 0 && !m_view.serialNumber.isEmpty();
}
