#pragma once
// Binds the client API library at run time: dlopens libzelcoreU.so from a directory and asks it
// for a root. ZELVO_CLIENT chooses which library: unset, empty or "sim" the simulated one in the
// directory itself, "nm" the one over NetworkManager in its "nm" folder, an absolute path the
// library in that folder. Every binder (the program, the GUI library, tools) follows it, so one
// process never holds both. The library stays loaded for the life of the process (roots and objects handed out
// may outlive any one caller), so a second load finds the same library and the same world.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "zelcore/Zelcore.h"

class ZelcoreLoader {
public:
    static constexpr const char* kLibraryName = "libzelcoreU.so";
    static constexpr const char* kChoiceVariable = "ZELVO_CLIENT";

    // The folder of the library `choice` (the value of ZELVO_CLIENT, may be null) names, for the
    // program's folder `directory`. False, with the reason in *error, for an unknown choice.
    static bool ClientDirectory(const std::string& directory, const char* choice, std::string* out,
                                std::string* error = nullptr) {
        const std::string c = choice ? choice : "";
        if (c.empty() || c == "sim") {
            *out = directory;
        } else if (c == "nm") {
            *out = directory.empty() ? std::string("nm") : directory + "/nm";
        } else if (c.front() == '/') {
            *out = c;
        } else {
            SetError(error, std::string(kChoiceVariable) + "=" + c +
                                " names no client library (sim, nm or an absolute folder)");
            return false;
        }
        return true;
    }

    // Returns the root, or null when the library is missing, lacks WcLoadAPI2, refuses the
    // version or ZELVO_CLIENT names none. *error (when given) receives the reason.
    static Zelcore* Load(const std::string& directory, uint32_t version, std::string* error = nullptr) {
        std::string path;
        if (!LibraryPath(directory, &path, error)) return nullptr;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            SetError(error, std::string("cannot load ") + path + ": " + LastDlError());
            return nullptr;
        }
        auto entry = reinterpret_cast<WcLoadAPI2Fn>(dlsym(handle, "WcLoadAPI2"));
        if (!entry) {
            SetError(error, path + " has no WcLoadAPI2");
            return nullptr;
        }
        Zelcore* root = entry(version, nullptr);
        if (!root) SetError(error, path + " refused interface version " + std::to_string(version));
        return root;
    }

    // A further entry point of the library Load bound for `directory` (it stays loaded), or null
    // when that library lacks it or is not loaded.
    static void* Symbol(const std::string& directory, const char* name) {
        std::string path;
        if (!LibraryPath(directory, &path)) return nullptr;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!handle) return nullptr;
        void* symbol = dlsym(handle, name);
        dlclose(handle);  // only the reference RTLD_NOLOAD took; Load's own keeps the library
        return symbol;
    }

private:
    // The library ZELVO_CLIENT chooses for `directory`: a path, or the bare name for the search path.
    static bool LibraryPath(const std::string& directory, std::string* path, std::string* error = nullptr) {
        std::string folder;
        if (!ClientDirectory(directory, std::getenv(kChoiceVariable), &folder, error)) return false;
        *path = folder.empty() ? std::string(kLibraryName) : folder + "/" + kLibraryName;
        return true;
    }

    static std::string LastDlError() {
        const char* text = dlerror();
        return text ? text : "unknown error";
    }
    static void SetError(std::string* error, const std::string& text) {
        if (error) *error = text;
    }
};
