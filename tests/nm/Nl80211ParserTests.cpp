// The kernel's nl80211 answers read into plain records, on messages built here through libnl the
// way the kernel lays them out.
#include <gtest/gtest.h>
#include <linux/nl80211.h>
#include <netlink/attr.h>
#include <netlink/genl/genl.h>
#include <netlink/msg.h>

#include <functional>
#include <memory>
#include <string>

#include "zelcore/nm/NmNl80211Parser.h"

namespace {

using Mac = std::array<uint8_t, 6>;
// Every station message built below carries kAp's address, and Peer must pick the record with that
// address out of a list.
constexpr Mac kAp = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
// A second station address, so that Peer has a wrong record to pass over.
constexpr Mac kOther = {0x02, 0x66, 0x77, 0x88, 0x99, 0xAA};
constexpr int kFamily = 0x1C;  // any family id: the parser looks at the command only

// The deleter lets each built message be freed with nlmsg_free, even when an assertion ends a test
// early.
struct MsgFree {
    void operator()(nl_msg* m) const { nlmsg_free(m); }
};
using Msg = std::unique_ptr<nl_msg, MsgFree>;

// A message of one nl80211 command whose attributes the filler adds.
Msg Build(uint8_t command, const std::function<void(nl_msg*)>& fill) {
    Msg msg(nlmsg_alloc());
    // Writes the netlink and generic netlink headers with the command, with sequence and port
    // zero. EXPECT is used because gtest's ASSERT cannot return from a function that returns a
    // value.
    EXPECT_TRUE(genlmsg_put(msg.get(), 0, 0, kFamily, 0, 0, command, 0));
    fill(msg.get());
    return msg;
}

// Opens a nest, lets the filler add to it and closes it.
void Nest(nl_msg* m, int type, const std::function<void(nl_msg*)>& fill) {
    nlattr* nest = nla_nest_start(m, type);
    // A failed ASSERT here returns from Nest only, so the filler is not run on a missing nest. The
    // enclosing test then goes on.
    ASSERT_NE(nest, nullptr);
    fill(m);
    nla_nest_end(m, nest);
}

// The rates are in units of 100 kbit/s, as the tests show: 8667 reads as 866700 kbit/s and 540 as
// 54000. An absent value leaves that attribute out, so the nest can hold the 32-bit rate, the
// 16-bit rate, both or neither.
void Rate(nl_msg* m, int type, std::optional<uint32_t> rate32, std::optional<uint16_t> rate16) {
    Nest(m, type, [&](nl_msg* n) {
        if (rate32) nla_put_u32(n, NL80211_RATE_INFO_BITRATE32, *rate32);
        if (rate16) nla_put_u16(n, NL80211_RATE_INFO_BITRATE, *rate16);
    });
}

// A station message of the access point with the given station information.
Msg StationMsg(const std::function<void(nl_msg*)>& info) {
    return Build(NL80211_CMD_NEW_STATION, [&](nl_msg* m) {
        // Interface index and peer address come before the station information nest, in the order
        // a kernel station answer uses.
        nla_put_u32(m, NL80211_ATTR_IFINDEX, 3);
        nla_put(m, NL80211_ATTR_MAC, kAp.size(), kAp.data());
        Nest(m, NL80211_ATTR_STA_INFO, info);
    });
}

TEST(Nl80211Parser, StationReadsWhatTheDriverMeasures) {
    const Msg msg = StationMsg([](nl_msg* m) {
        // The signal travels as a signed byte. -52 is put as 204 and must read back as -52.
        nla_put_u8(m, NL80211_STA_INFO_SIGNAL, static_cast<uint8_t>(-52));
        nla_put_u8(m, NL80211_STA_INFO_SIGNAL_AVG, static_cast<uint8_t>(-55));
        // Both rates are given, and the 32-bit one is taken.
        Rate(m, NL80211_STA_INFO_TX_BITRATE, 8667, 8667);  // 866.7 Mbit/s
        Rate(m, NL80211_STA_INFO_RX_BITRATE, {}, 540);     // only the older 16-bit rate
        nla_put_u32(m, NL80211_STA_INFO_TX_RETRIES, 71);
        nla_put_u32(m, NL80211_STA_INFO_TX_FAILED, 4);
        nla_put_u32(m, NL80211_STA_INFO_RX_PACKETS, 123456);
        nla_put_u32(m, NL80211_STA_INFO_TX_PACKETS, 65432);
        // A count above 32 bits proves the beacon counter is read as a full 64-bit value.
        nla_put_u64(m, NL80211_STA_INFO_BEACON_RX, 0x1'0000'0002ull);
        nla_put_u32(m, NL80211_STA_INFO_CONNECTED_TIME, 3600);
    });
    // The parser takes the netlink header, as a message received from the kernel would hand it
    // over.
    const auto s = NmNl80211Parser::Station(nlmsg_hdr(msg.get()));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mac, kAp);
    EXPECT_EQ(s->signalDbm, -52);
    EXPECT_EQ(s->signalAvgDbm, -55);
    EXPECT_EQ(s->txBitrateKbps, 866700u);
    EXPECT_EQ(s->rxBitrateKbps, 54000u);
    EXPECT_EQ(s->txRetries, 71u);
    EXPECT_EQ(s->txFailed, 4u);
    EXPECT_EQ(s->rxPackets, 123456u);
    EXPECT_EQ(s->txPackets, 65432u);
    EXPECT_EQ(s->beaconsReceived, 0x1'0000'0002ull);
    EXPECT_EQ(s->connectedSeconds, 3600u);
}

// What a driver leaves out, cannot work out or sends in a wrong size is no figure; the rest of
// the message still counts.
TEST(Nl80211Parser, StationLeavesOutWhatIsNotMeasured) {
    // Each case spoils one attribute. The record must still come, and only that attribute's field
    // goes missing.
    const struct {
        const char* what;
        std::function<void(nl_msg*)> info;
        std::function<void(const NmKernelStation&)> check;
    } cases[] = {
        {"nothing measured", [](nl_msg* m) { nla_put_u32(m, NL80211_STA_INFO_INACTIVE_TIME, 10); },
         [](const NmKernelStation& s) {
             EXPECT_FALSE(s.signalDbm);
             EXPECT_FALSE(s.txBitrateKbps);
             EXPECT_FALSE(s.txRetries);
             EXPECT_FALSE(s.beaconsReceived);
         }},
        {"0 dBm is no reading",
         [](nl_msg* m) {
             // 0 dBm is taken as no reading, while -128, the lowest a signed byte holds, is a real
             // average.
             nla_put_u8(m, NL80211_STA_INFO_SIGNAL, 0);
             nla_put_u8(m, NL80211_STA_INFO_SIGNAL_AVG, static_cast<uint8_t>(-128));
         },
         [](const NmKernelStation& s) {
             EXPECT_FALSE(s.signalDbm);
             EXPECT_EQ(s.signalAvgDbm, -128);
         }},
        {"a positive level is no reading", [](nl_msg* m) { nla_put_u8(m, NL80211_STA_INFO_SIGNAL, 20); },
         [](const NmKernelStation& s) { EXPECT_FALSE(s.signalDbm); }},
        {"signal in a 32-bit attribute",
         [](nl_msg* m) {
             // The right attribute sent at the wrong size is dropped, while a well-formed retry
             // count in the same message still reads.
             nla_put_u32(m, NL80211_STA_INFO_SIGNAL, static_cast<uint32_t>(-40));
             nla_put_u32(m, NL80211_STA_INFO_TX_RETRIES, 9);
         },
         [](const NmKernelStation& s) {
             EXPECT_FALSE(s.signalDbm);
             EXPECT_EQ(s.txRetries, 9u);
         }},
        {"retries in a byte", [](nl_msg* m) { nla_put_u8(m, NL80211_STA_INFO_TX_RETRIES, 9); },
         [](const NmKernelStation& s) { EXPECT_FALSE(s.txRetries); }},
        {"beacons in 32 bits", [](nl_msg* m) { nla_put_u32(m, NL80211_STA_INFO_BEACON_RX, 9); },
         [](const NmKernelStation& s) { EXPECT_FALSE(s.beaconsReceived); }},
        {"rate 0: the driver could not work it out",
         [](nl_msg* m) {
             // Both a rate of zero and an empty rate nest give no rate.
             Rate(m, NL80211_STA_INFO_TX_BITRATE, 0, 0);
             Rate(m, NL80211_STA_INFO_RX_BITRATE, {}, {});
         },
         [](const NmKernelStation& s) {
             EXPECT_FALSE(s.txBitrateKbps);
             EXPECT_FALSE(s.rxBitrateKbps);
         }},
        {"the 32-bit rate wins", [](nl_msg* m) { Rate(m, NL80211_STA_INFO_TX_BITRATE, 24019, 6553); },
         [](const NmKernelStation& s) { EXPECT_EQ(s.txBitrateKbps, 2401900u); }},
        {"a rate beyond 32 bits of kbit/s", [](nl_msg* m) { Rate(m, NL80211_STA_INFO_TX_BITRATE, 0xFFFFFFFFu, {}); },
         [](const NmKernelStation& s) { EXPECT_FALSE(s.txBitrateKbps); }},
        {"a rate that is no nest", [](nl_msg* m) { nla_put_u32(m, NL80211_STA_INFO_RX_BITRATE, 540); },
         [](const NmKernelStation& s) { EXPECT_FALSE(s.rxBitrateKbps); }},
    };
    // SCOPED_TRACE tags every failure below with the case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Msg msg = StationMsg(c.info);
        const auto s = NmNl80211Parser::Station(nlmsg_hdr(msg.get()));
        // ASSERT stops the loop here, so a missing record is not followed by reading through an
        // empty optional.
        ASSERT_TRUE(s);
        c.check(*s);
    }
}

// Messages that are not a station record (or not whole) give none, never a record of zeros.
TEST(Nl80211Parser, OnlyWholeRecordsOfTheirCommandCount) {
    // A well-formed message of another command, which every parser except Interface must turn
    // away.
    const Msg interface = Build(NL80211_CMD_NEW_INTERFACE, [](nl_msg* m) {
        nla_put_u32(m, NL80211_ATTR_IFINDEX, 3);
        nla_put_u32(m, NL80211_ATTR_WIPHY_FREQ, 2412);
    });
    // A station command without the station information nest.
    const Msg noInfo = Build(NL80211_CMD_NEW_STATION, [](nl_msg* m) { nla_put_u32(m, NL80211_ATTR_IFINDEX, 3); });
    // The station information attribute as a flat number instead of a nest.
    const Msg flatInfo = Build(NL80211_CMD_NEW_STATION, [](nl_msg* m) { nla_put_u32(m, NL80211_ATTR_STA_INFO, 1); });
    const Msg survey = Build(NL80211_CMD_NEW_SURVEY_RESULTS, [](nl_msg* m) { nla_put_u32(m, NL80211_ATTR_IFINDEX, 3); });
    // A regulatory answer without the country attribute.
    const Msg reg = Build(NL80211_CMD_GET_REG, [](nl_msg* m) { nla_put_u8(m, NL80211_ATTR_DFS_REGION, 1); });

    EXPECT_FALSE(NmNl80211Parser::Station(nlmsg_hdr(interface.get())));
    EXPECT_FALSE(NmNl80211Parser::Station(nlmsg_hdr(noInfo.get())));
    EXPECT_FALSE(NmNl80211Parser::Station(nlmsg_hdr(flatInfo.get())));
    EXPECT_FALSE(NmNl80211Parser::Survey(nlmsg_hdr(interface.get())));
    EXPECT_FALSE(NmNl80211Parser::Survey(nlmsg_hdr(survey.get())));
    EXPECT_FALSE(NmNl80211Parser::Interface(nlmsg_hdr(noInfo.get())));
    EXPECT_FALSE(NmNl80211Parser::Regulatory(nlmsg_hdr(reg.get())));
    EXPECT_FALSE(NmNl80211Parser::Regulatory(nlmsg_hdr(interface.get())));
    EXPECT_FALSE(NmNl80211Parser::Station(nullptr));

    // A header whose length leaves no room for the generic netlink header.
    const Msg cut = StationMsg([](nl_msg* m) { nla_put_u8(m, NL80211_STA_INFO_SIGNAL, static_cast<uint8_t>(-50)); });
    // The length is cut to the netlink header plus two bytes, shorter than the four-byte generic
    // netlink header. So the parser must check the length before it reads the command.
    nlmsg_hdr(cut.get())->nlmsg_len = NLMSG_HDRLEN + 2;
    EXPECT_FALSE(NmNl80211Parser::Station(nlmsg_hdr(cut.get())));
}

TEST(Nl80211Parser, SurveyInterfaceAndRegulatoryRecords) {
    // A frequency of zero leaves the attribute out. The noise is put as a signed byte, and the
    // in-use flag is put only when asked for.
    auto survey = [](uint32_t frequency, bool inUse, std::optional<int8_t> noise) {
        return Build(NL80211_CMD_NEW_SURVEY_RESULTS, [=](nl_msg* m) {
            nla_put_u32(m, NL80211_ATTR_IFINDEX, 3);
            Nest(m, NL80211_ATTR_SURVEY_INFO, [=](nl_msg* n) {
                if (frequency) nla_put_u32(n, NL80211_SURVEY_INFO_FREQUENCY, frequency);
                if (noise) nla_put_u8(n, NL80211_SURVEY_INFO_NOISE, static_cast<uint8_t>(*noise));
                if (inUse) nla_put_flag(n, NL80211_SURVEY_INFO_IN_USE);
            });
        });
    };
    // The temporary message lives until the end of the statement, which covers the parse.
    const auto inUse = NmNl80211Parser::Survey(nlmsg_hdr(survey(5180, true, -92).get()));
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->frequency, 5180u);
    EXPECT_TRUE(inUse->inUse);
    EXPECT_EQ(inUse->noiseDbm, -92);
    const auto idle = NmNl80211Parser::Survey(nlmsg_hdr(survey(2412, false, {}).get()));
    ASSERT_TRUE(idle);
    EXPECT_FALSE(idle->inUse);
    EXPECT_FALSE(idle->noiseDbm);
    // Without a frequency the channel cannot be named, so no survey record comes.
    EXPECT_FALSE(NmNl80211Parser::Survey(nlmsg_hdr(survey(0, true, -92).get())));  // a channel without frequency

    const Msg iface = Build(NL80211_CMD_NEW_INTERFACE, [](nl_msg* m) {
        nla_put_u32(m, NL80211_ATTR_IFINDEX, 3);
        // Radio index zero is a valid value, so the parser must not treat zero as absent.
        nla_put_u32(m, NL80211_ATTR_WIPHY, 0);
        nla_put_u32(m, NL80211_ATTR_WIPHY_FREQ, 2437);
        // 2200 mBm is 22 dBm.
        nla_put_u32(m, NL80211_ATTR_WIPHY_TX_POWER_LEVEL, 2200);
    });
    const auto i = NmNl80211Parser::Interface(nlmsg_hdr(iface.get()));
    ASSERT_TRUE(i);
    EXPECT_EQ(i->wiphy, 0u);  // radio 0 is a radio
    EXPECT_EQ(i->frequency, 2437u);
    EXPECT_EQ(i->txPowerMbm, 2200);
    // With no interface index and no frequency the record still comes. The transmit power is put
    // as an unsigned 32-bit value and must read back signed, -300.
    const Msg down = Build(NL80211_CMD_NEW_INTERFACE, [](nl_msg* m) {
        nla_put_u32(m, NL80211_ATTR_WIPHY, 1);
        nla_put_u32(m, NL80211_ATTR_WIPHY_TX_POWER_LEVEL, static_cast<uint32_t>(-300));  // signed mBm
    });
    const auto d = NmNl80211Parser::Interface(nlmsg_hdr(down.get()));
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->frequency);
    EXPECT_EQ(d->txPowerMbm, -300);

    // The country bytes are put exactly as stored, embedded zeros included. dfsRegion is the value
    // expected, which is 0 when no DFS attribute is sent.
    const struct {
        std::string alpha2;  // as put, terminating zero included when wanted
        std::optional<uint8_t> dfs;
        std::optional<std::string> country;
        uint8_t dfsRegion;
    } regs[] = {
        {std::string("DE\0", 3), 2, "DE", 2},
        {std::string("US", 2), 1, "US", 1},  // without the terminating zero
        {std::string("00\0", 3), {}, "00", 0},
        {std::string("DEU\0", 4), 2, {}, 0},
        {std::string("D\0", 2), 2, {}, 0},
        {std::string("\0\0\0", 3), 2, {}, 0},
    };
    for (const auto& c : regs) {
        SCOPED_TRACE(c.alpha2);
        const Msg msg = Build(NL80211_CMD_GET_REG, [&](nl_msg* m) {
            // data() with size() puts the embedded terminating zero too, which c_str() alone could
            // not convey.
            nla_put(m, NL80211_ATTR_REG_ALPHA2, static_cast<int>(c.alpha2.size()), c.alpha2.data());
            if (c.dfs) nla_put_u8(m, NL80211_ATTR_DFS_REGION, *c.dfs);
        });
        const auto r = NmNl80211Parser::Regulatory(nlmsg_hdr(msg.get()));
        // A record comes exactly when a country is expected. Three letters, one letter or all
        // zeros give none.
        ASSERT_EQ(r.has_value(), c.country.has_value());
        if (!r) continue;
        EXPECT_EQ(r->alpha2, *c.country);
        EXPECT_EQ(r->dfsRegion, c.dfsRegion);
    }
}

TEST(Nl80211Parser, PeerAndNoiseOfTheChannelInUse) {
    // Peer picks the station whose address matches. With no address known, it takes the only
    // station and refuses to guess among several.
    NmKernelStation ap, other;
    ap.mac = kAp;
    ap.signalDbm = -50;
    other.mac = kOther;
    EXPECT_EQ(NmNl80211Parser::Peer({other, ap}, kAp)->signalDbm, -50);
    EXPECT_FALSE(NmNl80211Parser::Peer({other}, kAp));
    EXPECT_EQ(NmNl80211Parser::Peer({ap}, std::nullopt)->mac, kAp);
    EXPECT_FALSE(NmNl80211Parser::Peer({ap, other}, std::nullopt));  // which one is unknown
    EXPECT_FALSE(NmNl80211Parser::Peer({}, std::nullopt));

    // An idle channel with noise, the channel in use with noise, and the channel in use without a
    // noise reading.
    NmKernelSurvey idle{2412, false, -80}, used{2437, true, -93}, usedQuiet{2437, true, std::nullopt};
    // Only the in-use channel's noise counts: the idle channel's -80 is passed over and -93 is
    // taken.
    EXPECT_EQ(NmNl80211Parser::InUseNoise({idle, used}), -93);
    EXPECT_FALSE(NmNl80211Parser::InUseNoise({idle, usedQuiet}));  // another channel's noise is not ours
    EXPECT_FALSE(NmNl80211Parser::InUseNoise({idle}));
}

}  // namespace
