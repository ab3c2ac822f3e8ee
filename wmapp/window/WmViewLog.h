#pragma once
// For runs without anyone at the screen (ZELVO_VIEW_LOG=FILE): what the window and the tray show
// now, in a file rewritten whole after each refresh, so a test or a script always reads one
// consistent picture. One line per item, fields separated by tabs (line breaks and tabs inside a
// text written as \n and \t):
//   tray <picture number> <tooltip>
//   page <caption of the page in front>
//   value <accessible name> <text>                      (each visible named text of that page)
//   bar <accessible name> <position>                    (each visible named bar of that page)
//   network <name> <BSSID> <channel> <signal>           (the networks in range the monitor holds)
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "zelcore/WcBSSID.h"

class QWidget;

class WmViewLog {
public:
    static constexpr const char* kVariable = "ZELVO_VIEW_LOG";

    explicit WmViewLog(QString path) : m_path(std::move(path)) {}
    // The log the environment asks for; null when it asks for none.
    static std::unique_ptr<WmViewLog> FromEnvironment();

    static QStringList Describe(unsigned trayPicture, const QString& tooltip, const QString& caption,
                                const QWidget* page, const std::vector<WcBSSID>& networks);
    // Replaces the file when the lines differ from the last ones written; false when it cannot.
    bool Write(const QStringList& lines);

private:
    QString m_path;
    QStringList m_written;
    bool m_any = false;
};
