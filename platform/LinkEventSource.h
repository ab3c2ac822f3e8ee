#pragma once
// Where link up and down notices of the network devices come from. The real source is the
// kernel's route netlink socket (NetlinkLinkSource); tests hand in their own to play events.
#include <functional>
#include <string>

struct LinkEvent {
    enum class Kind {
        Connect,     // a device gained its link (carrier)
        Disconnect,  // a device lost its link or went away
        Resync,      // notices were lost (the socket overflowed): look at every device again
    };
    Kind kind = Kind::Connect;
    std::string interfaceName;
};

class LinkEventSource {
public:
    enum class StartResult { Started, SocketFailed, SubscribeFailed };
    using Handler = std::function<void(const LinkEvent&)>;

    virtual ~LinkEventSource();

    // Begins delivering to handler on a thread of the source's own. Nothing is delivered unless
    // the result is Started.
    virtual StartResult Start(Handler handler) = 0;
    // Ends delivery: once it returns the handler is not running and is never called again. May be
    // called more than once, and without a Start.
    virtual void Stop() = 0;
};
