/*
 * Formats one profile record as a versioned text file and reads one back. Format writes the
 * header, an optional "# " comment line, the record's entries and a closing "end". Parse accepts
 * only top-level entries and no blocks, lays them over the caller's defaults, and validates the
 * result before it touches the output. Read and Write add the file access around these two, and
 * the write replaces the file in one step.
 */
#include "zelcore/sim/SimProfileFile.h"

#include "zelcore/sim/SimProfileStorage.h"
#include "zelcore/sim/SimProfileText.h"
#include "zelcore/sim/SimProfileValidator.h"

std::string SimProfileFile::Format(const WcProfileData& record, std::string_view comment) {
    std::string out = SimProfileText::Header(kMagic, kVersion);
    if (!comment.empty()) out += "# " + std::string(comment) + "\n";
    SimProfileText::WriteRecord(record, &out);
    out += "end\n";
    return out;
}

WcStatus SimProfileFile::Parse(std::string_view text, const WcProfileData& defaults, WcProfileData* record,
                               std::string* error) {
    SimProfileText::Document document;
    if (!SimProfileText::Parse(text, kMagic, kVersion, &document, error)) return WC_STATUS_BAD_FILE;
    if (!document.blocks.empty()) {
        if (error) *error = "profile blocks are not allowed in a profile file";
        return WC_STATUS_BAD_FILE;
    }
    // Starting from the defaults lets fields the file omits keep their default values; *record is
    // assigned only after reading and checking both succeed, so on failure the caller's record is
    // unchanged.
    WcProfileData parsed = defaults;
    if (!SimProfileText::ReadRecord(document.entries, &parsed, error)) return WC_STATUS_BAD_FILE;
    if (!SimProfileValidator::Check(parsed, error)) return WC_STATUS_BAD_FILE;
    *record = std::move(parsed);
    return WC_STATUS_SUCCESS;
}

WcStatus SimProfileFile::Read(const std::string& path, const WcProfileData& defaults, WcProfileData* record,
                              std::string* error) {
    std::string text;
    const WcStatus status = SimProfileStorage::ReadFile(path, SimProfileText::kMaxFileSize, &text);
    // A missing file passes through as WC_STATUS_NOT_FOUND so callers can tell it from a damaged
    // one; every other read failure becomes WC_STATUS_BAD_FILE.
    if (status == WC_STATUS_NOT_FOUND) return status;
    if (status != WC_STATUS_SUCCESS) {
        if (error) *error = "cannot read the file";
        return WC_STATUS_BAD_FILE;
    }
    return Parse(text, defaults, record, error);
}

WcStatus SimProfileFile::Write(const std::string& path, const WcProfileData& record, std::string_view comment) {
    if (path.empty() || !SimProfileText::IsValidUtf8(comment)) return WC_STATUS_INVALID_ARGUMENT;
    // Control characters other than tab, and DEL, are refused: a comment such as "a\nb" would
    // otherwise end the "# " line early and put "b" into the record text.
    for (char c : comment)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return WC_STATUS_INVALID_ARGUMENT;
    return SimProfileStorage::WriteFileAtomic(path, Format(record, comment)) ? WC_STATUS_SUCCESS
                                                                             : WC_STATUS_STORAGE_ERROR_WRITE;
}
