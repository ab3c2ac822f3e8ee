/*
 * Parameters beginning with '-' or '/' become flags with upper-cased names; a flag reads TRUE
 * until the next plain parameter gives it an upper-cased value, and lookups ignore case.
 */
#include "wmapp/app/WmCommandLine.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Case {
    std::vector<std::string> parameters;
    std::map<std::string, std::string> flags;
};

TEST(WmCommandLine, FlagsAndValues) {
    // A plain parameter with no pending flag is dropped, and a bare "-" or "/" makes no flag.
    const Case cases[] = {
        {{"-nogui"}, {{"NOGUI", "TRUE"}}},
        {{"/NoGui"}, {{"NOGUI", "TRUE"}}},
        {{"-NOGUI"}, {{"NOGUI", "TRUE"}}},
        {{"-nogui", "x"}, {{"NOGUI", "X"}}},
        // A flag takes one value; the next plain parameter is left to the platform.
        {{"-a", "one", "two"}, {{"A", "ONE"}}},
        {{"plain", "-b"}, {{"B", "TRUE"}}},
        {{"-a", "-b", "v"}, {{"A", "TRUE"}, {"B", "V"}}},
        {{"-", "/"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        WmCommandLine line;
        line.Parse(c.parameters);
        // The parameters are printed on failure so the failing case can be told apart.
        EXPECT_EQ(line.Flags(), c.flags) << ::testing::PrintToString(c.parameters);
    }
}

TEST(WmCommandLine, LookupIgnoresCaseAndPendingFlagClears) {
    WmCommandLine line;
    line.Parse({"/NoGui"});
    EXPECT_TRUE(line.Has("nogui"));
    EXPECT_EQ(line.Value("NoGui"), "TRUE");
    // After a flag with no value yet, that flag stays pending.
    EXPECT_EQ(line.PendingFlag(), "NOGUI");
    line.ParseParam("later");
    // A plain parameter fills and clears the pending flag; it does not become a flag itself.
    EXPECT_EQ(line.PendingFlag(), "");
    EXPECT_FALSE(line.Has("LATER"));
    EXPECT_EQ(line.Value("absent"), "");
}

}  // namespace
