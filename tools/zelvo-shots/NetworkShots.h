#pragma once
// Pictures of the list of networks on the simulated default world (the default columns with the
// signal in percent, and a choice with the BSSID and the signal in dB) and of the Scan List Column
// settings dialog, through the program's own adapter context.
#include <QImage>
#include <QString>

#include <functional>

class NetworkShots {
public:
    // Hands each picture to save with the name of its file (without ".png").
    using Save = std::function<void(const QImage& image, const QString& name)>;
    static void Render(const Save& save);
};
