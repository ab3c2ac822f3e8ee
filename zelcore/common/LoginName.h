#pragma once
// The login name of the user the process runs as, for the checks of private profiles.
#include <string>

class LoginName {
public:
    // Empty when the account cannot be looked up.
    static std::string Current();
};
