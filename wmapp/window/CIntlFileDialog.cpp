/*
 * Runs the file dialog service in a loop until the user cancels or picks a path that passes the
 * overwrite question. The chosen path is then stored in absolute form for GetPathName. The option
 * flags decide whether the chosen file and its folder must already exist.
 */
#include "wmapp/window/CIntlFileDialog.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ResourceChain.h"

namespace {

constexpr unsigned IDS_MAIN_CAPTION = 8102;

}  // namespace

CIntlFileDialog::CIntlFileDialog(bool open, const QString& defaultExtension, const QString& fileName, unsigned flags,
                                 const QString& filter, QWidget* parent)
    : m_open(open),
      m_defaultExtension(defaultExtension),
      m_fileName(fileName),
      m_flags(flags),
      m_filter(filter),
      m_parent(parent) {}

int CIntlFileDialog::DoModal() {
    FileDialog::Request request;
    request.open = m_open;
    request.title = m_title;
    request.defaultExtension = m_defaultExtension;
    request.initialName = m_fileName;
    request.filter = m_filter;
    request.fileMustExist = (m_flags & OFN_FILEMUSTEXIST) != 0;
    // Either flag requires the folder to exist. For example, flags 0x1000 set both requirements,
    // while 0x800 sets only the folder one.
    request.folderMustExist = (m_flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0;
    const ResourceChain& chain = ResourceChain::Instance();
    for (;;) {
        const std::optional<QString> chosen = FileDialog::Run(request, m_parent);
        // An empty path counts as a cancel, the same as no answer at all.
        if (!chosen || chosen->isEmpty()) return IDCANCEL;
        const QFileInfo info(*chosen);
        // Only a save dialog with OFN_OVERWRITEPROMPT asks, and only when the file already exists.
        if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && info.exists()) {
            // With no title set, the question uses the main caption string.
            const QString caption = m_title.isEmpty() ? chain.LoadString(IDS_MAIN_CAPTION) : m_title;
            const MessageBox::Answer answer =
                MessageBox::Show(caption, chain.FormatString(IDS_REPLACE_FILE, {QDir::toNativeSeparators(*chosen)}),
                                 MessageBox::Buttons::YesNo, MessageBox::Icon::Warning, m_parent);
            if (answer != MessageBox::Answer::Yes) {
                // Back to the dialog, proposing the same file.
                request.initialName = *chosen;
                continue;
            }
        }
        // m_path changes only on IDOK, so after a cancel GetPathName still returns the previous
        // path.
        m_path = info.absoluteFilePath();
        return IDOK;
    }
}
