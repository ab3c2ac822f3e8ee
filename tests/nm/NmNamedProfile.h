#pragma once
// A profile of another store, known to the client library by its name only.
#include <string>
#include <utility>

#include "zelcore/WcProfile.h"

class NamedProfile final : public WcProfile {
public:
    explicit NamedProfile(std::string name) : m_name(std::move(name)) {}
    WcStatus GetData(WcProfileData*) override { return WC_STATUS_NOT_SUPPORTED; }
    WcStatus SetData(const WcProfileData*) override { return WC_STATUS_NOT_SUPPORTED; }
    WcStatus GetName(std::string* name) override {
        *name = m_name;
        return WC_STATUS_SUCCESS;
    }

private:
    std::string m_name;
};
