#pragma once
// Pictures of the Profile Management page over the program's adapter context on the connected
// simulated adapter: several profiles (the active one, an ad hoc one, a locked one), once with the
// active profile selected and once with the locked one.
#include <QImage>
#include <QString>

#include <functional>

class ProfilePageShots {
public:
    // Hands each picture to save with the name of its file (without ".png").
    using Save = std::function<void(const QImage& image, const QString& name)>;
    static void Render(const Save& save);
};
