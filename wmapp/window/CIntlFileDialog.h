#pragma once
// The program's file dialog, open or save, with the toolkit's own dialog behind the file dialog
// service. A save dialog that is asked to confirm overwriting asks through the message box
// service and, on No, offers the dialog again.
#include <QString>

class QWidget;

class CIntlFileDialog {
public:
    static constexpr int IDOK = 1;
    static constexpr int IDCANCEL = 2;
    // Option flags.
    static constexpr unsigned OFN_READONLY = 0x1;
    static constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
    static constexpr unsigned OFN_HIDEREADONLY = 0x4;
    static constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
    static constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
    // "%s already exists. Do you want to replace it?"
    static constexpr unsigned IDS_REPLACE_FILE = 2790;

    CIntlFileDialog(bool open, const QString& defaultExtension, const QString& fileName, unsigned flags,
                    const QString& filter, QWidget* parent = nullptr);

    void SetTitle(const QString& title) { m_title = title; }
    // Runs the dialog; IDOK with a chosen path, IDCANCEL otherwise.
    int DoModal();
    QString GetPathName() const { return m_path; }

private:
    bool m_open;
    QString m_defaultExtension;
    QString m_fileName;
    unsigned m_flags;
    QString m_filter;
    QWidget* m_parent;
    QString m_title;
    QString m_path;
};
