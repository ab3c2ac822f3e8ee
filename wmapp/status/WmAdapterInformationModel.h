#pragma once
// What the Adapter Information dialog shows, read once when it opens and worked out without a
// window: the adapter's name and MAC address, its driver's path, version and date, the active
// profile's client name, and the serial number with whether its row shows. A value that cannot
// be read stays empty.
#include <QLocale>
#include <QString>

#include <cstdint>

class WmAdapterInformationSource;

struct WmAdapterInformationView {
    QString cardName;
    QString macAddress;
    QString driverPath;
    QString driverVersion;
    QString driverDate;
    QString clientName;
    QString serialNumber;
    bool serialVisible = false;
};

class WmAdapterInformationModel {
public:
    // Reads every value; dates and times are written for locale, in local time.
    void Read(WmAdapterInformationSource& source, const QLocale& locale);
    const WmAdapterInformationView& View() const { return m_view; }

    // A file time (seconds since 1970, UTC) in local time: the locale's short date, two spaces,
    // and its time with seconds. Empty for a time the calendar cannot hold.
    static QString DriverDateText(int64_t seconds, const QLocale& locale);
    // The locale's time format with seconds and without a time zone.
    static QString TimeFormat(const QLocale& locale);

private:
    WmAdapterInformationView m_view;
};
