#include "wmapp/app/WmApp.h"

#include <QApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <csignal>

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// Done first of all, before anything is written: from here on SIGTERM and SIGINT only leave a byte
// in the pipe, which the event loop picks up once it runs (RouteTerminationSignals), so even a
// signal sent in the first moments of the start ends the program through its normal exit. Signals
// the starting process left blocked are let through; one that waited meanwhile arrives now.
void CatchTerminationSignals() {
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigaddset(&termination, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
}

// SIGTERM and SIGINT end the program as its window's close does, through the normal exit.
void RouteTerminationSignals(WmApp& app) {
    if (g_signalPipe[0] < 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [&app] {
        char buffer[16];
        while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        app.RequestExit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    CatchTerminationSignals();
    QApplication application(argc, argv);
    std::vector<std::string> parameters;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) parameters.push_back(arguments[i].toStdString());

    WmApp app(std::move(parameters));
    RouteTerminationSignals(app);
    app.InitInstance();
    return app.ExitInstance();
}
