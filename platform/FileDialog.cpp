/*
 * Shows a file dialog for a Request, or passes the Request to a test hook, and returns the chosen
 * path with the default extension applied. The hook lives in a global guarded by g_mutex. Run
 * copies the hook under the lock and calls it outside the lock. Without a hook, Run configures a
 * QFileDialog from the Request, using NameFilters for the filter text, and shows it until the user
 * picks an acceptable path or cancels. WithDefaultExtension handles hook answers and dialog
 * answers the same way.
 */
#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <mutex>

namespace {

std::mutex g_mutex;
// An empty hook means the real dialog is used. It is only read or written while g_mutex is held.
FileDialog::Hook g_hook;

}  // namespace

std::optional<QString> FileDialog::Run(const Request& request, QWidget* parent) {
    Hook hook;
    {
        std::lock_guard lock(g_mutex);
        // The hook is called after the lock is released, so a hook that calls SetTestHook does not
        // deadlock on the non-recursive mutex.
        hook = g_hook;
    }
    if (hook) {
        std::optional<QString> path = hook(request);
        if (path) *path = WithDefaultExtension(*path, request.defaultExtension);
        return path;
    }

    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.defaultExtension.isEmpty()) dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialName.isEmpty()) {
        const QFileInfo initial(request.initialName);
        // An existing folder given as initialName only sets where the dialog starts, and no file
        // is selected.
        if (initial.isDir()) {
            dialog.setDirectory(initial.absoluteFilePath());
        } else {
            // A folder that does not exist is not applied, but the file name is still proposed.
            if (initial.absoluteDir().exists()) dialog.setDirectory(initial.absolutePath());
            // A pattern proposes a folder and a filter, not a name.
            if (!initial.fileName().contains(QLatin1Char('*'))) dialog.selectFile(initial.fileName());
        }
    }
    // A rejected choice shows the dialog again rather than counting as a cancel. Only a cancel
    // returns nullopt.
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) continue;
        const QString path = WithDefaultExtension(chosen.first(), request.defaultExtension);
        // For example, a typed "nosuchdir/a.txt" whose folder is missing reopens the dialog.
        if (request.folderMustExist && !QFileInfo(path).absoluteDir().exists()) continue;
        return path;
    }
    return std::nullopt;
}

void FileDialog::SetTestHook(Hook hook) {
    std::lock_guard lock(g_mutex);
    g_hook = std::move(hook);
}

QStringList FileDialog::NameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // The text is read as description/pattern pairs, and i + 1 < size guarantees each pair has a
    // pattern. "Text|*.txt;*.log||" splits into Text, *.txt;*.log, "", "". The pair at i = 0 gives
    // "Text (*.txt *.log)". The empty description at i = 2 stops the walk.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description usually names its patterns already; the toolkit reads them from there.
        result.append(parts[i].contains(QLatin1Char('('))
                          ? parts[i]
                          : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}

QString FileDialog::WithDefaultExtension(const QString& path, const QString& extension) {
    if (path.isEmpty() || extension.isEmpty()) return path;
    const QString name = QFileInfo(path).fileName();
    // Any dot counts as an extension, so "a.tar" and ".profile" are left as they are. A path
    // ending in a folder separator has an empty name and is also left alone.
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return path;
    QString ext = extension;
    while (ext.startsWith(QLatin1Char('.')) || ext.startsWith(QLatin1Char('*'))) ext.remove(0, 1);
    return ext.isEmpty() ? path : path + QLatin1Char('.') + ext;
}
