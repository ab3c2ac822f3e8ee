/*
 * Builds the file names proposed by the export and import dialogs, and maps import statuses to
 * message numbers. The profile name is cleaned before it becomes part of a path.
 */
#include "wmapp/profiles/WmProfileFiles.h"

QString WmProfileFiles::SafeFileStem(const QString& profileName) {
    QString stem;
    stem.reserve(profileName.size());
    for (const QChar c : profileName) {
        // Slashes, backslashes and colons are skipped, as are control, format, line-separator and
        // paragraph-separator characters, so "../a:b" becomes "..ab" at this point.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')) continue;
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            continue;
        stem.append(c);
    }
    // Leading dots and whitespace are removed, then trailing whitespace, so "..ab" ends as "ab". A
    // name made only of dots gives an empty stem.
    qsizetype start = 0;
    while (start < stem.size() && (stem[start] == QLatin1Char('.') || stem[start].isSpace())) ++start;
    stem = stem.mid(start);
    while (!stem.isEmpty() && stem.back().isSpace()) stem.chop(1);
    return stem;
}

QString WmProfileFiles::ExportFileName(const QString& folder, const QString& profileName) {
    const QString stem = SafeFileStem(profileName);
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    // With an empty stem the path is just the folder with a trailing slash, leaving the dialog
    // without a proposed name.
    if (!stem.isEmpty()) path += stem + QStringLiteral(".prf");
    return path;
}

QString WmProfileFiles::ImportFileName(const QString& folder) {
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + QStringLiteral("*.prf");
}

unsigned WmProfileFiles::ImportMessageId(WcStatus status) {
    if (status == WC_STATUS_SUCCESS) return 0;
    return status == WC_STATUS_PROFILE_EXISTS ? IDS_PROFILE_EXISTS : IDS_IMPORT_ERROR;
}
