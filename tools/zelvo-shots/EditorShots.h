#pragma once
// Pictures of the profile editor: the sheet on each of its pages for a WPA2 passphrase profile, an
// 802.1x profile, an Ad Hoc static WEP profile and a locked profile, and the preferred access points
// dialog, on the simulated adapter's capabilities.
#include <QImage>
#include <QString>

#include <functional>

class EditorShots {
public:
    // Hands each picture to save with the name of its file (without ".png").
    using Save = std::function<void(const QImage& image, const QString& name)>;
    static void Render(const Save& save);
};
