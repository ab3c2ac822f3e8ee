#pragma once
// The push-button setup tool's last step, for tests and demonstrations: leaves a network name and
// a pre-shared key in the Snapjoin key of the machine's settings, asks for a new provisioning
// (clears SNProfileCopied) and tells a running Zelvo over its instance socket.
#include <ostream>
#include <string>
#include <vector>

class SnapjoinTool {
public:
    static constexpr const char* KEY_PATH = "SOFTWARE\\Kovanta\\snapjoin";
    static constexpr const char* INSTANCE_NAME = "KovWmAppRunning";
    static constexpr const char* REQUEST = "SNSuccessMessage";
    static constexpr size_t MAX_SSID_BYTES = 32;
    static constexpr size_t MAX_KEY_BYTES = 127;

    SnapjoinTool(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // args: SSID HEXKEY. 0 done (also when no program runs: it picks the key up at its start),
    // 1 the key could not be written, 2 bad arguments (nothing written).
    int Run(const std::vector<std::string>& args);

private:
    bool ParseKey(const std::string& hex, std::vector<unsigned char>& key);
    bool Write(const std::string& ssid, const std::vector<unsigned char>& key);

    std::ostream& m_out;
    std::ostream& m_err;
};
