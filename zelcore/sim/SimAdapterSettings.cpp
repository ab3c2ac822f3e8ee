/*
 * Persists each adapter's kept settings (active profile, APS flag and automatic list) in one JSON
 * file in the data directory, as an object keyed by the adapter's id. Load copies the fields of
 * the adapter's entry into the state. Save rewrites the whole file under a separate lock file, so
 * entries written for other adapters or by other processes are kept.
 */
#include "zelcore/sim/SimAdapterSettings.h"

#include "zelcore/common/BoundedFileReader.h"
#include "zelcore/common/ProfileStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

constexpr size_t kMaxFileSize = 1024 * 1024;

json ReadAll(const std::string& path) {
    std::string text;
    // A missing, oversized or unreadable file, or text that is not a JSON object, reads as an
    // empty object. With exceptions off, parse returns a discarded value instead of throwing.
    if (BoundedFileReader::Read(path, kMaxFileSize, &text) != BoundedFileReader::Result::Ok) return json::object();
    json root = json::parse(text, nullptr, false);
    return root.is_object() ? root : json::object();
}

// The file's lock, taken without ever waiting long: the library saves while it holds its own lock.
class BriefLock {
public:
    explicit BriefLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd < 0) return;
        // Makes at most 250 non-blocking tries 2 ms apart, about half a second in all. Any error
        // other than EWOULDBLOCK or EINTR gives up at once and leaves Held false.
        for (int attempt = 0; attempt < 250; ++attempt) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_held = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            ::usleep(2000);
        }
    }
    ~BriefLock() {
        if (m_fd >= 0) ::close(m_fd);  // closing releases the lock
    }
    BriefLock(const BriefLock&) = delete;
    BriefLock& operator=(const BriefLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

}  // namespace

void SimAdapterSettings::Load(const std::string& dataDir, SimAdapterState& st) {
    const json root = ReadAll(dataDir + "/" + kFile);
    auto it = root.find(st.desc.id);
    // A missing or malformed entry leaves the state as it was, and each field is taken only when
    // present with the right JSON type.
    if (it == root.end() || !it->is_object()) return;
    const json& e = *it;
    if (auto v = e.find("activeProfile"); v != e.end() && v->is_string()) st.activeProfile = v->get<std::string>();
    if (auto v = e.find("aps"); v != e.end() && v->is_boolean()) st.aps = v->get<bool>();
    if (auto v = e.find("autoList"); v != e.end() && v->is_array()) {
        // autoList is replaced only when the key holds an array, and its non-string elements are
        // skipped.
        st.autoList.clear();
        for (const auto& name : *v)
            if (name.is_string()) st.autoList.push_back(name.get<std::string>());
    }
}

bool SimAdapterSettings::Save(const std::string& dataDir, const SimAdapterState& st) {
    if (!ProfileStorage::MakeDirs(dataDir)) return false;
    const std::string path = dataDir + "/" + kFile;
    // Another process (zelcore-ctl, a second program) may save its adapter at the same moment:
    // the read-modify-write holds the lock, and the file is replaced whole.
    BriefLock lock(path + ".lock");
    // Without the lock nothing is written and false is returned.
    if (!lock.Held()) return false;
    json root = ReadAll(path);
    root[st.desc.id] = {{"activeProfile", st.activeProfile}, {"aps", st.aps}, {"autoList", st.autoList}};
    return ProfileStorage::WriteFileAtomic(path, root.dump(2) + "\n");
}
