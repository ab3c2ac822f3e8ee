#pragma once
// The one way the system asks the user for a file. Every request goes through Run, so tests can
// install a hook that sees the request and answers it with a path (or a cancel) instead of a
// dialog waiting for someone at the screen.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

class FileDialog {
public:
    struct Request {
        bool open = true;             // an open dialog; false for a save dialog
        QString title;                // empty: the toolkit's own title
        QString defaultExtension;     // without the dot, added to a name typed without one
        QString initialName;          // proposed file (may carry a folder)
        QString filter;               // "Description (*.ext)|*.ext||" pairs
        bool fileMustExist = false;   // open only
        bool folderMustExist = true;  // the chosen file's folder must exist
    };
    // Answers the request with the chosen full path, or nothing for a cancel.
    using Hook = std::function<std::optional<QString>(const Request&)>;

    // Shows the dialog (modal to parent when given). The toolkit's own overwrite question is off:
    // the caller asks through the message box service.
    static std::optional<QString> Run(const Request& request, QWidget* parent = nullptr);

    // Replaces the real dialog for tests; an empty hook removes it.
    static void SetTestHook(Hook hook);

    // The toolkit's name filters of a "Description|pattern|...||" filter text.
    static QStringList NameFilters(const QString& filter);
    // The path with the default extension added when its file name has none.
    static QString WithDefaultExtension(const QString& path, const QString& extension);
};
