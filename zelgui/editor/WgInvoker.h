#pragma once
// Who opened the profile editor. The program passes WG_INVOKER_PROGRAM; a host on which login
// single sign-on is always available passes WG_INVOKER_SSO_HOST, so the editor offers the "use login
// name" choices even when the helper cannot confirm single sign-on itself.
#include <cstdint>

enum WgInvoker : int32_t {
    WG_INVOKER_PROGRAM = 0,
    WG_INVOKER_SSO_HOST = 1,
};
