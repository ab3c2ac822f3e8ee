// The world file parser: what it accepts, what it refuses and why, and that writing a world
// gives the same world back.
#include <sstream>

#include "ZelcoreFixture.h"

// The world carries a failure entry and an OS level, beyond the built-in defaults, so Write must
// emit those settings for the read-back to compare equal.
TEST(WorldFileTest, WrittenWorldReadsBackUnchanged) {
    SimWorld world = SimDefaultWorld::Build();
    world.failures["GetStatistics"] = SimFailure{9, 2};
    world.osLevel = 4;
    SimWorld back;
    std::string error;
    ASSERT_TRUE(SimWorldParser::Parse(SimWorldParser::Write(world), &back, &error)) << error;
    EXPECT_EQ(back, world);
}

TEST(WorldFileTest, AcceptsAMinimalWorldWithDefaults) {
    SimWorld world;
    std::string error;
    // Only the SSID, BSSID, frequency and mode are given, so the checks below see the defaults the
    // parser fills in.
    ASSERT_TRUE(SimWorldParser::Parse(
        R"({"accessPoints": [{"ssid": "A", "bssid": "00-11-22-33-44-55", "frequency": 4940, "mode": "4.9-half"}]})",
        &world, &error))
        << error;
    ASSERT_EQ(world.accessPoints.size(), 1u);
    // 4940 MHz in the 4.9 GHz half-rate mode gives channel 244.
    EXPECT_EQ(world.accessPoints[0].channel, 244u);
    EXPECT_TRUE(world.accessPoints[0].inRange);
    // An absent adapters key means no adapters at all; parsing a world adds none by itself.
    EXPECT_TRUE(world.adapters.empty());
}

TEST(WorldFileTest, RefusesMalformedWorldsNamingTheFault) {
    const std::string ap = R"("ssid": "A", "bssid": "00-11-22-33-44-55")";
    const std::string adapter = R"("id": "w", "name": "W", "mac": "00-11-22-33-44-66")";
    struct Case {
        std::string text;
        const char* where;
    };
    // Each expected text is the location or reason the error must name. A channel that contradicts
    // the mode or the given frequency is refused: 2412 is channel 1, so channel 6 disagrees with
    // it. 2413 is not the centre of any channel. The SSID is 33 characters long. The 64-character
    // secret is not hexadecimal. The second entry repeats the first's BSSID or adapter id. A
    // failure must be keyed by an operation name without a class prefix.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"[]", "must be a JSON object"},
        {R"({"version": 2})", "world.version"},
        {R"({"stepMs": -1})", "world.stepMs"},
        {R"({"adapters": {}})", "world.adapters"},
        {R"({"adapters": [{"name": "W", "mac": "00-11-22-33-44-66"}]})", "adapters[0].id: is missing"},
        {R"({"adapters": [{)" + adapter + R"(, "mac": "zz"}]})", "adapters[0]"},
        {R"({"adapters": [{"id": "w", "name": "W", "mac": "00-11-22-33-44-6"}]})", "adapters[0].mac"},
        {R"({"adapters": [{)" + adapter + R"(}, {)" + adapter + R"(}]})", "adapters[1].id"},
        {R"({"adapters": [{)" + adapter + R"(, "country": "USA"}]})", "adapters[0].country"},
        {R"({"adapters": [{)" + adapter + R"(, "infraModes": ["a", "n"]}]})", "adapters[0].infraModes"},
        {R"({"adapters": [{)" + adapter + R"(, "enabled": 1}]})", "adapters[0].enabled"},
        {R"({"adapters": [{)" + adapter + R"(, "adHocModes": 32}]})", "adapters[0].adHocModes"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 15}]})", "accessPoints[0].channel"},
        {R"({"accessPoints": [{)" + ap + R"(, "mode": "a", "channel": 6}]})", "accessPoints[0].channel"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 6, "frequency": 2412}]})", "accessPoints[0].channel"},
        {R"({"accessPoints": [{)" + ap + R"(, "frequency": 2413}]})", "accessPoints[0].frequency"},
        {R"({"accessPoints": [{"ssid": "123456789012345678901234567890123", "bssid": "00-11-22-33-44-55", "channel": 1}]})",
         "accessPoints[0].ssid"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "security": "wpa3"}]})", "accessPoints[0].security"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "security": "wpa2-psk", "secret": "short"}]})",
         "accessPoints[0].secret"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "security": "wep", "secret": "abc"}]})",
         "accessPoints[0].secret"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "signal": 5}]})", "accessPoints[0].signal"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "type": "mesh"}]})", "accessPoints[0].type"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "apIp": "10.0.0"}]})", "accessPoints[0].apIp"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1}, {)" + ap + R"(, "channel": 6}]})",
         "accessPoints[1].bssid"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "ssid2": "x"}]})",
         "accessPoints[0].ssid2: is not a known setting"},
        {R"({"failures": {"GetStatistics": "busy"}})", "failures.GetStatistics"},
        {R"({"failures": {"GetStatistics": {"count": 1}}})", "status: is missing"},
        {R"({"failures": {"GetStatistic": 9}})", "failures.GetStatistic: is not an operation of the library"},
        {R"({"failures": {"WcAdapter::GetStatistics": 9}})", "failures.WcAdapter::GetStatistics"},
        {R"({"osLevel": 256})", "world.osLevel"},
        {R"({"accessPoints": [{)" + ap + R"(, "channel": 1, "security": "wpa2-psk", "secret": ")" +
             std::string(64, 'g') + R"("}]})",
         "accessPoints[0].secret"},
        {R"({"accessPoints": [{"ssid": "A\u0000B", "bssid": "00-11-22-33-44-55", "channel": 1}]})", "zero byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing into a copy of a full world, then comparing, shows that a refused text changes
        // nothing, not even the fields parsed before the fault.
        SimWorld world = SimDefaultWorld::Build();
        const SimWorld before = world;
        std::string error;
        EXPECT_FALSE(SimWorldParser::Parse(c.text, &world, &error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_EQ(world, before);
    }
}

TEST(WorldFileTest, ExampleFileReadsAsTheBuiltInWorld) {
    // Keeps the example file in the source tree in step with the world built into the code.
    std::ifstream in(ZELCORE_SOURCE_DIR "/zelcore/sim/world.example.json");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    SimWorld world;
    std::string error;
    ASSERT_TRUE(SimWorldParser::Parse(text.str(), &world, &error)) << error;
    EXPECT_EQ(world, SimDefaultWorld::Build());
}
