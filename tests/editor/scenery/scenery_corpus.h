// Generated scenery files for tests and benchmarks: a realistic scenery.cfg of n areas, and a
// corpus of awkward profile files (case, blanks, quotes, duplicates, line ends, long values).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/scenery/area_table.h"

namespace scenery_corpus {

using scenery::AreaSection;

// A scenery.cfg as the simulators keep it: [General], then areas with the usual keys, blank lines
// between sections, CR LF. Layers are mixed so that the table's order differs from the file's;
// most areas carry Flatten values and every third an Exclude. 999 areas make ~450 KB.
inline std::string SceneryCfg(int areas) {
    std::string out =
        "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nCleanup_on_Exit=TRUE\r\n";
    for (int n = 1; n <= areas; ++n) {
        const std::string num = std::to_string(n);
        out += "\r\n[" + AreaSection(n) + "]\r\n";
        out += "Title=Addon Scenery Package Number " + num + " of the Northern Region Airfields\r\n";
        out += "Texture_ID=" + num + "\r\n";
        out += "Local=Addon Scenery\\Packages\\Northern Region\\Package" + num + "\\Scenery Files\r\n";
        out += "Remote=Addon Scenery\\Remote\r\n";
        out += "Layer=" + std::to_string((n * 211) % 998 + 1) + "\r\n";
        out += std::string("Active=") + (n % 3 ? "TRUE" : "FALSE") + "\r\n";
        out += "Required=FALSE\r\n";
        if (n % 4 != 0) {
            out += "Flatten.0=1234,N47 12.3456,E008 34.5678,N47 12.9876,E008 35.1234,N47 11.5555,E008 35.4444,"
                   "N47 11.2222,E008 34.1111\r\n";
            out += "Flatten.1=250,N46 01.0000,E007 01.0000,N46 02.0000,E007 02.0000\r\n";
            out += "Flatten.2=-12,S33 56.1234,W018 25.4321,S33 57.1234,W018 26.4321\r\n";
        }
        if (n % 3 == 0) out += "Exclude=N47 12.3456,E008 34.5678,N47 11.2222,E008 35.4444,all\r\n";
    }
    return out;
}

// A small deterministic generator (the same numbers on every compiler).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    size_t Below(size_t n) { return n ? Next() % n : 0; }
    bool Chance(int percent) { return Below(100) < size_t(percent); }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

private:
    uint32_t state_;
};

// Names the corpus uses: sections and keys (with bytes above 127 among them).
inline constexpr std::string_view kSectionNames[] = {"General",  "Area.001",  "Area.002", "Area.003",
                                                     "Area.005", "Z\xDCrich", "caf\xE9",  "Other"};
inline constexpr std::string_view kKeyNames[] = {"Title",     "Layer",     "Active",  "Flatten.0",
                                                 "Flatten.1", "Flatten.9", "Exclude", "Local",
                                                 "Cl\xC9",    ";Title",    "[B",      "Key With Blanks"};
inline constexpr std::string_view kSlotKeys[] = {"Flatten.0", "Flatten.1", "Flatten.2", "Flatten.3",
                                                 "Flatten.4", "Flatten.5", "Flatten.6", "Flatten.7",
                                                 "Flatten.8", "Flatten.9", "Exclude"};

// The name with some letters in the other case.
inline std::string MixCase(std::string_view name, Random& random) {
    std::string out(name);
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!random.Chance(30)) continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
        else if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
            c = static_cast<char>(u - 0x20);
        else if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
            c = static_cast<char>(u + 0x20);
    }
    return out;
}

inline std::string Value(Random& random, bool ascii) {
    static constexpr std::string_view kWords[] = {
        "1234,N47 12.34,E008 01.00", "TRUE", "True", "FALSE", "12", "012", "a=b", "[x]", "with  inner  blanks",
        "Z\xFCrich \xE9\x80\xFF"};
    std::string word(random.Pick(kWords));
    if (ascii && word.find('\xFC') != std::string::npos) word = "ascii";
    switch (random.Below(12)) {
        case 0:
            return "\"" + word + "\"";
        case 1:
            return "'" + word + "'";
        case 2:
            return "\"" + word;  // unbalanced
        case 3:
            return "\"" + word + "'";  // two kinds
        case 4:
            return "\"\"";
        case 5:
            return "\"";
        case 6:
            return "";
        case 7:
            return std::string(4090 + random.Below(10), 'v');
        case 8:
            return "\"" + std::string(4093 + random.Below(4), 'w') + "\"";
        case 9:
            return "\x1A" + word + "\x0B";
        default:
            return word;
    }
}

inline std::string_view Eol(Random& random, int style) {
    static constexpr std::string_view kEols[] = {"\r\n", "\n", "\r"};
    if (style < 2) return kEols[style];
    return kEols[random.Below(3)];
}

// One awkward profile file. Seeds 0 and 1 give an empty file and one of only blanks.
inline std::string ProfileFile(uint32_t seed) {
    if (seed == 0) return "";
    if (seed == 1) return " \t \r\n\t\n   \r\n ";
    Random random(seed);
    const bool bom = random.Chance(10);
    const int eolStyle = int(random.Below(4)) % 3;  // CR LF, LF, or mixed
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    auto line = [&](const std::string& text) { out += text + std::string(Eol(random, eolStyle)); };
    // After a UTF-8 mark the file is UTF-8: only ASCII names then, so that bytes stay characters.
    auto name = [&](const auto& names) {
        std::string_view picked = random.Pick(names);
        while (bom && picked.find_first_of("\xC9\xDC\xE9") != std::string_view::npos) picked = random.Pick(names);
        return MixCase(picked, random);
    };
    const size_t sections = random.Below(7);
    if (random.Chance(20)) line(name(kKeyNames) + "=before any section");
    for (size_t s = 0; s < sections; ++s) {
        const std::string section = name(kSectionNames);
        switch (random.Below(10)) {
            case 0:
                line("  [" + section + "]\t ");
                break;
            case 1:
                line("[" + section + "] trailing words");
                break;
            case 2:
                line("[ " + section + " ]");
                break;
            case 3:
                line("[" + section);
                break;  // no closing bracket
            case 4:
                line("[[" + section + "]]");
                break;
            case 5:
                line(random.Chance(50) ? "[]" : "]" + section + "[");
                break;
            default:
                line("[" + section + "]");
                break;
        }
        const size_t keys = random.Below(9);
        for (size_t k = 0; k < keys; ++k) {
            const std::string key = name(kKeyNames);
            const std::string value = Value(random, bom);
            switch (random.Below(12)) {
                case 0:
                    line(key + " = " + value);
                    break;
                case 1:
                    line("\t" + key + "\t=\t" + value + " \t");
                    break;
                case 2:
                    line(key);
                    break;  // no "="
                case 3:
                    line(";" + key + "=" + value);
                    break;
                case 4:
                    line("  ;" + key + "=" + value);
                    break;
                case 5:
                    line("=" + value);
                    break;
                case 6:
                    line("");
                    break;
                case 7:
                    line(" \t ");
                    break;
                default:
                    line(key + "=" + value);
                    break;
            }
        }
        if (random.Chance(50)) line("");
    }
    if (random.Chance(40)) {  // a last line without line end
        out += name(kKeyNames) + "=last line";
    }
    return out;
}

}  // namespace scenery_corpus
