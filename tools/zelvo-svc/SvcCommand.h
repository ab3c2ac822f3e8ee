#pragma once
// The command line of zelvo-svc on a service manager:
//   install NAME [FIELD=VALUE...]   remove NAME   query NAME   start NAME   stop NAME
//   behave NAME FIELD=VALUE...
// FIELD is one of startMs, stopMs, waitHintMs, hang (none|start|stop), refuseStart, startFails,
// controllable (true|false). Exit status 0 on success, 1 when the manager refused, 2 for a wrong
// command line.
#include <ostream>
#include <string>
#include <vector>

class SimServiceManager;

class SvcCommand {
public:
    SvcCommand(SimServiceManager& manager, std::ostream& out, std::ostream& err)
        : m_manager(manager), m_out(out), m_err(err) {}

    int Run(const std::vector<std::string>& args);

private:
    int Usage();
    int Report(uint32_t error, const std::string& what);
    int Behave(const std::string& name, const std::vector<std::string>& settings, size_t first);

    SimServiceManager& m_manager;
    std::ostream& m_out;
    std::ostream& m_err;
};
