#pragma once
// Pictures of the status dialogs behind the pages and the Help menu: Advanced Status with the
// signal in dBm and in percent, Adapter Information and About, on the connected simulated adapter.
#include <QImage>
#include <QString>

#include <functional>

class WmStatusSourceClient;

class StatusDialogShots {
public:
    // Hands each picture to save with the name of its file (without ".png").
    using Save = std::function<void(const QImage& image, const QString& name)>;
    static void Render(WmStatusSourceClient* source, const Save& save);
};
