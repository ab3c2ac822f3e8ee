/*
 * Maps the operating-system level to the interface key path and creates missing interface keys for
 * the adapters the client library reports. CreateKeys walks the adapter manager by index, releases
 * each adapter as soon as its identifier is read, and releases the manager at the end. Only keys
 * that RegCreateKeyEx reports as newly created get an initial value putting the service in
 * control, and only those are counted.
 */
#include "zelgui/services/WgZeroConfigInterfaces.h"

#include <strings.h>

#include "platform/Registry.h"
#include "zelcore/WcAdapter.h"
#include "zelcore/WcAdapterManager.h"
#include "zelcore/Zelcore.h"

uint32_t WgZeroConfigInterfaces::OSLevel(Zelcore* root) { return root ? root->GetOSVersion() : 6; }

const char* WgZeroConfigInterfaces::InterfacesPath(uint32_t osLevel) {
    return osLevel == 5 ? EAPOL_INTERFACES_PATH : INTERFACES_PATH;
}

bool WgZeroConfigInterfaces::IsZeroConfigService(const std::string& name) {
    // Case-insensitive, so "wzcsvc" matches too.
    return strcasecmp(name.c_str(), "WZCSVC") == 0;
}

int WgZeroConfigInterfaces::CreateKeys(Zelcore* root) {
    if (!root) return 0;
    WcAdapterManager* manager = nullptr;
    // Without a root or a manager nothing is created and 0 is returned.
    if (root->GetAdapterManager(&manager, 0) != 0 || !manager) return 0;
    const uint32_t level = OSLevel(root);
    int created = 0;
    uint32_t count = 0;
    // A failed count is taken as no adapters.
    if (manager->GetAdapterCount(&count) != 0) count = 0;
    for (uint32_t i = 0; i < count; ++i) {
        WcAdapter* adapter = nullptr;
        if (manager->GetAdapter(i, &adapter) != 0 || !adapter) continue;
        std::string id;
        const bool haveId = adapter->GetAdapterId(WC_ADAPTER_ID_INTERFACE, &id) == 0 && !id.empty();
        adapter->Release();
        if (!haveId) continue;
        HKEY key = nullptr;
        DWORD disposition = 0;
        const std::string path = InterfacesPath(level) + id;
        if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, &disposition) != ERROR_SUCCESS)
            continue;
        // An existing key keeps its values untouched and is not counted.
        if (disposition == REG_CREATED_NEW_KEY) {
            if (level == 5) {
                // At level 5 the value "Default" is a zeroed 16-byte record with byte 11 set to
                // 0xC0, long enough for the 12-byte minimum that WgZeroConfig checks.
                BYTE record[16] = {};
                record[RECORD_STATE_INDEX] = RECORD_CONTROLLED;
                RegSetValueEx(key, "Default", 0, REG_BINARY, record, sizeof record);
            } else {
                const DWORD flags = CONTROL_FLAG_ENABLED;
                RegSetValueEx(key, CONTROL_FLAGS, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), sizeof flags);
            }
            ++created;
        }
        RegCloseKey(key);
    }
    manager->Release();
    return created;
}
