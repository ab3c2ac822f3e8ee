#pragma once
// Pictures of who controls the adapter: the question to take it from the system's wireless service,
// the Select Client Software dialog from the menu, offered at start and in the two-choice variant,
// the progress window waiting, after success and after failure, and the radio message that names
// the adapter.
#include <QImage>
#include <QString>

#include <functional>

class WmStatusSourceClient;

class ClientSoftwareShots {
public:
    // Hands each picture to save with the name of its file (without ".png").
    using Save = std::function<void(const QImage& image, const QString& name)>;
    static void Render(WmStatusSourceClient* source, const Save& save);
};
