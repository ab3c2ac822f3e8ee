/*
 * Turns one profile record into profile-file text and back, and reads and writes such files.
 * Format emits the header, an optional comment, every field through ProfileText and a closing
 * "end". Parse runs the shared line parser, applies the entries over a copy of the defaults and
 * validates the result. Read and Write wrap these with ProfileStorage.
 */
#include "zelcore/common/ProfileFileFormat.h"

#include "zelcore/common/ProfileStorage.h"
#include "zelcore/common/ProfileText.h"
#include "zelcore/common/ProfileValidator.h"

std::string ProfileFileFormat::Format(const WcProfileData& record, std::string_view comment) {
    std::string out = ProfileText::Header(kMagic, kVersion);
    if (!comment.empty()) out += "# " + std::string(comment) + "\n";
    ProfileText::WriteRecord(record, &out);
    out += "end\n";
    return out;
}

WcStatus ProfileFileFormat::Parse(std::string_view text, const WcProfileData& defaults, WcProfileData* record,
                                  std::string* error) {
    ProfileText::Document document;
    if (!ProfileText::Parse(text, kMagic, kVersion, &document, error)) return WC_STATUS_BAD_FILE;
    // A profile file carries its one record as top-level entries, so any "profile" block makes it
    // malformed.
    if (!document.blocks.empty()) {
        if (error) *error = "profile blocks are not allowed in a profile file";
        return WC_STATUS_BAD_FILE;
    }
    // Working on a copy leaves `record` untouched when reading or validation fails.
    WcProfileData parsed = defaults;
    if (!ProfileText::ReadRecord(document.entries, &parsed, error)) return WC_STATUS_BAD_FILE;
    if (!ProfileValidator::Check(parsed, error)) return WC_STATUS_BAD_FILE;
    *record = std::move(parsed);
    return WC_STATUS_SUCCESS;
}

WcStatus ProfileFileFormat::Read(const std::string& path, const WcProfileData& defaults, WcProfileData* record,
                                 std::string* error) {
    std::string text;
    const WcStatus status = ProfileStorage::ReadFile(path, ProfileText::kMaxFileSize, &text);
    if (status == WC_STATUS_NOT_FOUND) return status;
    // Every other read failure, including a file that is too large or not regular, becomes
    // WC_STATUS_BAD_FILE with one message.
    if (status != WC_STATUS_SUCCESS) {
        if (error) *error = "cannot read the file";
        return WC_STATUS_BAD_FILE;
    }
    return Parse(text, defaults, record, error);
}

WcStatus ProfileFileFormat::Write(const std::string& path, const WcProfileData& record, std::string_view comment) {
    if (path.empty() || !ProfileText::IsValidUtf8(comment)) return WC_STATUS_INVALID_ARGUMENT;
    // The comment becomes a single "# " line, so a line break could start a line the parser reads
    // as an entry; tabs are allowed.
    for (char c : comment)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return WC_STATUS_INVALID_ARGUMENT;
    return ProfileStorage::WriteFileAtomic(path, Format(record, comment)) ? WC_STATUS_SUCCESS
                                                                          : WC_STATUS_STORAGE_ERROR_WRITE;
}
