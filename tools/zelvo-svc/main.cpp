/*
 * Runs zelvo-svc: builds a simulated service manager, gives it a start action, and returns the
 * exit status that SvcCommand produces from the arguments.
 */
#include <iostream>

#include "platform/SimServiceManager.h"
#include "tools/zelvo-svc/SvcCommand.h"
#include "zelcore/Zelcore.h"
#include "zelgui/services/WgZeroConfigInterfaces.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SimServiceManager manager;
    // Started from here, the zero-configuration service still makes the adapters' interface keys.
    manager.SetStartAction([](const std::string& name) {
        // Runs for every service started here. Only the zero-configuration service creates keys.
        // If the library cannot be loaded, nothing is created and the start goes on.
        if (!WgZeroConfigInterfaces::IsZeroConfigService(name)) return;
        if (Zelcore* root = WcLoadAPI2(0, nullptr)) {
            WgZeroConfigInterfaces::CreateKeys(root);
            root->Release();
        }
    });
    SvcCommand command(manager, std::cout, std::cerr);
    return command.Run(args);
}
