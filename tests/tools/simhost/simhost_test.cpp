// The stand-in simulator's portable logic: command line, raw position forms, variables, events.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/simhost/options.h"
#include "tools/simhost/position.h"
#include "tools/simhost/variables.h"

namespace simhost {
namespace {

ParseResult Parse(std::vector<std::string_view> arguments) { return ParseOptions(arguments); }

TEST(SimhostOptions, ReadsEveryOption) {
    const ParseResult r = Parse({"--at", "47.2602,-11.3439", "--ground", "1906", "--var", "107=90", "--var",
                                 "0x6F=-1.5", "--text", "47=ABC=D", "--events", "ev.txt", "--exit-after", "2.5",
                                 "--selector", "1", "--var", "107=45"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_DOUBLE_EQ(o.latitude, 47.2602);
    EXPECT_DOUBLE_EQ(o.longitude, -11.3439);
    EXPECT_DOUBLE_EQ(o.groundFeet, 1906.0);
    EXPECT_EQ(o.variables, (std::map<uint32_t, double>{{107, 45.0}, {111, -1.5}}));  // the last one counts
    EXPECT_EQ(o.texts.at(47), "ABC=D");
    EXPECT_EQ(o.eventsFile, "ev.txt");
    EXPECT_DOUBLE_EQ(o.exitAfterSeconds.value(), 2.5);
    EXPECT_EQ(o.selector, 1);
    EXPECT_EQ(Parse({}).error, "");
    EXPECT_EQ(Parse({"--text", "19="}).options.texts.at(19), "");
    // Ids are decimal or 0x hexadecimal, never octal.
    EXPECT_EQ(Parse({"--var", "0107=1", "--var", "0X6f=2"}).options.variables,
              (std::map<uint32_t, double>{{107, 1.0}, {111, 2.0}}));
    EXPECT_EQ(Parse({"--selector", "010"}).options.selector, 10);
}

TEST(SimhostOptions, RefusesBadValues) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"--at", "47.2"},     {"--at", "91,0"},           {"--at", "0,180.5"},  {"--at", "x,1"},
        {"--ground"},         {"--ground", "12ft"},       {"--var", "107"},     {"--var", "107=abc"},
        {"--var", "-1=2"},    {"--var", "0x1FFFFFFFF=1"}, {"--text", "abc"},    {"--selector", "256"},
        {"--selector", "-1"}, {"--exit-after", "-1"},     {"--events", ""},     {"--frobnicate", "1"},
        {"--var", "0x=1"},    {"--var", "0x-5=1"},        {"--selector", "0x"}, {"--var", "1e3=1"},
    };
    for (const auto& arguments : cases) {
        EXPECT_NE(Parse(arguments).error, "") << arguments.front() << " " << (arguments.size() > 1 ? arguments[1] : "");
    }
}

TEST(SimhostPosition, RawFormsMatchWhatTheEditorReads) {
    EXPECT_EQ(LatitudeToRaw(90.0), 10001750);
    EXPECT_EQ(LatitudeToRaw(-90.0), -10001750);
    EXPECT_EQ(LatitudeToRaw(0.0), 0);
    EXPECT_EQ(LatitudeToRaw(45.0), 5000875);
    EXPECT_EQ(LongitudeToRaw(90.0), 1073741824);
    EXPECT_EQ(LongitudeToRaw(-90.0), -1073741824);
    EXPECT_EQ(LongitudeToRaw(180.0), INT32_MIN);  // wraps: the same meridian as -180
    EXPECT_EQ(LongitudeToRaw(-180.0), INT32_MIN);
    EXPECT_EQ(LongitudeToRaw(270.0), -1073741824);
    EXPECT_EQ(GroundFeetToRaw(3.2808), 256);
    EXPECT_EQ(GroundFeetToRaw(-3.2808), -256);
    EXPECT_EQ(GroundFeetToRaw(0.0), 0);
    // Round trips stay within one raw unit.
    for (double lat : {47.2602, -33.9, 0.000005}) EXPECT_NEAR(RawToLatitude(LatitudeToRaw(lat)), lat, 1e-5);
    for (double lon : {11.3439, -122.3, 179.99999}) EXPECT_NEAR(RawToLongitude(LongitudeToRaw(lon)), lon, 1e-7);
    EXPECT_NEAR(RawToGroundFeet(GroundFeetToRaw(1906.0)), 1906.0, 0.02);
}

TEST(SimhostPosition, NudgeStopsAtPolesAndWrapsLongitude) {
    EXPECT_DOUBLE_EQ(Nudged({89.9995, 0, 0}, Nudge::kNorth).latitude, 90.0);
    EXPECT_DOUBLE_EQ(Nudged({-89.9995, 0, 0}, Nudge::kSouth).latitude, -90.0);
    EXPECT_NEAR(Nudged({0, 179.9995, 0}, Nudge::kEast).longitude, -179.9995, 1e-9);
    EXPECT_NEAR(Nudged({0, -179.9995, 0}, Nudge::kWest).longitude, 179.9995, 1e-9);
    EXPECT_DOUBLE_EQ(Nudged({0, 0, 100}, Nudge::kDown).groundFeet, 90.0);
}

TEST(SimhostVariables, StorageIsStableAndWritesComeBack) {
    SimVariables variables;
    EXPECT_DOUBLE_EQ(variables.GetDouble(500), 0.0);  // never set: 0.0
    variables.SetDouble(107, 90.0);
    SimVariables::Storage* place = &variables.StorageOf(107);
    for (uint32_t id = 1000; id < 1100; ++id) variables.SetDouble(id, id);  // others come and go
    ASSERT_EQ(place, &variables.StorageOf(107));
    const double written = 12.5;
    std::memcpy(place->data(), &written, 8);  // as a module's variable write does
    EXPECT_DOUBLE_EQ(variables.GetDouble(107), 12.5);
    variables.SetLow32(47, 0x00401000);
    EXPECT_EQ(variables.StorageOf(47), (SimVariables::Storage{0x00, 0x10, 0x40, 0, 0, 0, 0, 0}));
}

TEST(SimhostEvents, LineFormat) {
    EXPECT_EQ(FormatEvent(0x10119, 0), "event 0x10119 param 0");
    EXPECT_EQ(FormatEvent(0x101FA, 360), "event 0x101FA param 360");
    EXPECT_EQ(FormatEvent(0xFFFFFFFF, -5), "event 0xFFFFFFFF param -5");
}

}  // namespace
}  // namespace simhost
