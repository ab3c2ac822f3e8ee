/*
 * Turns a zelvo-svc command line into calls on a SimServiceManager and maps each result to an exit
 * status. Run dispatches on the verb. Report turns a manager error code into a message and exit
 * status 1, Behave applies FIELD=VALUE settings one by one, and Usage prints the syntax and
 * returns 2. An install whose settings fail removes the service again, and query prints the status
 * and the stored behaviour as one name=value pair per line.
 */
#include "tools/zelvo-svc/SvcCommand.h"

#include "platform/RegistryTypes.h"
#include "platform/SimServiceManager.h"

namespace {

// Codes outside this list read as "failed"; Report still prints the number after the text.
const char* ErrorText(uint32_t error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_INVALID_PARAMETER: return "invalid setting";
    case ERROR_WRITE_FAULT: return "the service file cannot be written";
    case ERROR_SERVICE_ALREADY_RUNNING: return "the service is already running";
    case ERROR_SERVICE_DISABLED: return "the service refuses to start";
    case ERROR_SERVICE_DOES_NOT_EXIST: return "no such service";
    case ERROR_SERVICE_CANNOT_ACCEPT_CTRL: return "the service cannot take the stop control now";
    case ERROR_SERVICE_NOT_ACTIVE: return "the service is not running";
    case ERROR_DATABASE_DOES_NOT_EXIST: return "the service file is malformed";
    case ERROR_SERVICE_EXISTS: return "the service is already installed";
    default: return "failed";
    }
}

}  // namespace

int SvcCommand::Usage() {
    m_err << "usage: zelvo-svc install NAME [FIELD=VALUE...] | remove NAME | query NAME | start NAME | stop NAME |"
             " behave NAME FIELD=VALUE...\n"
             "FIELD: startMs, stopMs, waitHintMs, hang (none|start|stop), refuseStart, startFails, controllable\n";
    return 2;
}

// Zero passes through as 0, so callers can write "if (int rc = Report(...)) return rc" and go on
// only on success.
int SvcCommand::Report(uint32_t error, const std::string& what) {
    if (error == 0) return 0;
    m_err << "zelvo-svc: " << what << ": " << ErrorText(error) << " (" << error << ")\n";
    return 1;
}

int SvcCommand::Behave(const std::string& name, const std::vector<std::string>& args, size_t first) {
    for (size_t i = first; i < args.size(); ++i) {
        const size_t eq = args[i].find('=');
        // No '=' at all, or an empty field name such as "=5", is a command-line error (2).
        // Settings applied before it stay applied. An empty value such as "startMs=" is passed on
        // to the manager as it is.
        if (eq == std::string::npos || eq == 0) return Usage();
        if (int rc =
                Report(m_manager.Behave(name, args[i].substr(0, eq), args[i].substr(eq + 1)), name + " " + args[i]))
            return rc;
    }
    return 0;
}

int SvcCommand::Run(const std::vector<std::string>& args) {
    if (args.size() < 2) return Usage();
    const std::string& verb = args[0];
    const std::string& name = args[1];
    if (verb == "install") {
        // With no settings after NAME, Behave's loop does not run and install succeeds. If a
        // setting fails, the result of Remove is ignored and the setting's own status (1 or 2) is
        // returned.
        if (int rc = Report(m_manager.Install(name), name)) return rc;
        // Settings that do not take leave nothing half-made behind.
        if (int rc = Behave(name, args, 2)) {
            m_manager.Remove(name);
            return rc;
        }
        return 0;
    }
    // behave needs at least one setting, so "behave NAME" alone prints the usage.
    if (verb == "behave") return args.size() < 3 ? Usage() : Behave(name, args, 2);
    // remove, start, stop and query take exactly NAME. Extra arguments, or an unknown verb, end in
    // Usage.
    if (args.size() != 2) return Usage();
    if (verb == "remove") return Report(m_manager.Remove(name), name);
    if (verb == "start") return Report(m_manager.Start(name), name);
    if (verb == "stop") return Report(m_manager.Stop(name), name);
    if (verb == "query") {
        if (int rc = Report(m_manager.OpenManager(), name)) return rc;
        SimServiceRecord record;
        ServiceStatus status;
        if (int rc = Report(m_manager.Query(name, &status), name)) return rc;
        // The manager answered Query but has no record: this is reported as a missing service.
        if (!m_manager.Record(name, &record)) return Report(ERROR_SERVICE_DOES_NOT_EXIST, name);
        const SimServiceBehaviour& b = record.behaviour;
        // Any hang value other than Start or Stop prints "none".
        const char* hang = b.hang == SimServiceBehaviour::Hang::Start  ? "start"
                           : b.hang == SimServiceBehaviour::Hang::Stop ? "stop"
                                                                       : "none";
        m_out << record.name << "\n"
              << "state=" << SimServiceManager::StateName(status.state) << "\n"
              << "checkPoint=" << status.checkPoint << "\n"
              << "waitHintMs=" << status.waitHintMs << "\n"
              << "startMs=" << b.startMs << "\nstopMs=" << b.stopMs << "\nhang=" << hang << "\n"
              << "refuseStart=" << (b.refuseStart ? "true" : "false") << "\n"
              << "startFails=" << (b.startFails ? "true" : "false") << "\n"
              << "controllable=" << (b.controllable ? "true" : "false") << "\n";
        return 0;
    }
    return Usage();
}
