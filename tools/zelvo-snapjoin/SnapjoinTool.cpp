/*
 * Provisions a network for Zelvo through the machine registry. Run checks the two arguments, and
 * ParseKey turns the hex text into bytes. Write stores the name, key and key length under
 * HKEY_LOCAL_MACHINE and removes the SNProfileCopied value. Only after a successful write is a
 * running instance signalled through InstanceGuard. Exit codes are 2 for bad arguments, 1 when the
 * registry cannot be written, and 0 otherwise, whether or not an instance answered.
 */
#include "tools/zelvo-snapjoin/SnapjoinTool.h"

#include "platform/InstanceGuard.h"
#include "platform/Registry.h"
#include "platform/RegistryText.h"

namespace {

const char* kUsage =
    "usage: zelvo-snapjoin SSID HEXKEY\n"
    "  SSID    the network name, 1 to 32 bytes\n"
    "  HEXKEY  the pre-shared key, 2 hexadecimal digits per byte, 1 to 127 bytes\n";

// Gives the value of one hex digit in either case, and -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Closes the key on every way out.
struct OpenKey {
    HKEY key = nullptr;
    ~OpenKey() {
        if (key) RegCloseKey(key);
    }
};

}  // namespace

int SnapjoinTool::Run(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        m_err << kUsage;
        return 2;
    }
    const std::string& ssid = args[0];
    if (ssid.empty() || ssid.size() > MAX_SSID_BYTES || !RegistryText::IsValidUtf8(ssid)) {
        m_err << "zelvo-snapjoin: the network name must be 1 to " << MAX_SSID_BYTES << " bytes of UTF-8 text\n";
        return 2;
    }
    std::vector<unsigned char> key;
    // ParseKey appends to key, so key starts empty here.
    if (!ParseKey(args[1], key)) return 2;
    if (!Write(ssid, key)) return 1;
    m_out << "Snapjoin key written for the network \"" << ssid << "\" (" << key.size() << " bytes of key).\n";

    InstanceGuard instance(INSTANCE_NAME);
    if (instance.SendRequest(REQUEST)) m_out << "The running Zelvo was told.\n";
    else m_out << "No running Zelvo answered; it takes the key at its next start.\n";
    return 0;
}

bool SnapjoinTool::ParseKey(const std::string& hex, std::vector<unsigned char>& key) {
    // The length is checked before any digit, so "abc" fails here on its odd length.
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > MAX_KEY_BYTES) {
        m_err << "zelvo-snapjoin: the key must be an even number of hexadecimal digits, 2 to " << 2 * MAX_KEY_BYTES
              << "\n";
        return false;
    }
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            // The position is 1-based: for "0aZZ" the message names "ZZ" at position 3.
            m_err << "zelvo-snapjoin: \"" << hex.substr(i, 2) << "\" at position " << i + 1
                  << " of the key is not a hexadecimal byte\n";
            return false;
        }
        // "0aFF" gives the bytes 10 and 255.
        key.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return true;
}

bool SnapjoinTool::Write(const std::string& ssid, const std::vector<unsigned char>& key) {
    OpenKey open;
    // Each later step runs only while status is still ERROR_SUCCESS. A failed create therefore
    // skips every write and falls through to the error message.
    LONG status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, KEY_PATH, 0, "", 0, KEY_ALL_ACCESS, nullptr, &open.key, nullptr);
    std::vector<BYTE> text;
    RegistryText::AppendUtf16Le(ssid, text);
    text.push_back(0);
    // Two zero bytes end the UTF-16LE name, and the size passed includes them, so "ab" is stored
    // as 6 bytes.
    text.push_back(0);
    // A little-endian DWORD with the key's length in its first byte: a 16-byte key gives 16, 0, 0,
    // 0.
    const BYTE length[4] = {static_cast<BYTE>(key.size()), 0, 0, 0};
    // The done mark goes last: until then a running program still sees the old provisioning as done
    // and leaves the half-written values alone.
    if (status == ERROR_SUCCESS)
        status = RegSetValueEx(open.key, "ssid", 0, REG_SZ, text.data(), static_cast<DWORD>(text.size()));
    if (status == ERROR_SUCCESS)
        status = RegSetValueEx(open.key, "pskkey", 0, REG_BINARY, key.data(), static_cast<DWORD>(key.size()));
    if (status == ERROR_SUCCESS) status = RegSetValueEx(open.key, "pskkeylength", 0, REG_DWORD, length, sizeof(length));
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValue(open.key, "SNProfileCopied");
        // A missing value counts as success, so a machine that never had the mark is not an error.
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS) {
        m_err << "zelvo-snapjoin: cannot write HKEY_LOCAL_MACHINE\\" << KEY_PATH << " (error " << status
              << (status == ERROR_ACCESS_DENIED ? ", the machine's settings are not writable for this user" : "")
              << ")\n";
        return false;
    }
    return true;
}
