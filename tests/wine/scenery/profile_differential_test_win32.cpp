// The scenery file engine against the Windows profile functions, side by side over a generated
// corpus: every lookup must answer the same, also after a series of writes. The bytes a write
// leaves are checked by the native tests: Wine's WritePrivateProfileStringA rewrites the whole file
// in its own form, so here only what the written files read back is compared.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/scenery/profile_file.h"
#include "tests/editor/scenery/scenery_corpus.h"

namespace {

namespace fs = std::filesystem;
using scenery::ProfileFile;
using scenery_corpus::Random;

constexpr DWORD kBuffer = 4096;

// A folder of its own for the files of one test; every file gets a new name, so that no cached
// copy of an earlier file with the same name can answer.
class ProfileFolder {
public:
    ProfileFolder() {
        folder_ = fs::temp_directory_path() / ("zv_profile_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(folder_);
    }
    ~ProfileFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Write(const std::string& bytes) {
        const fs::path path = folder_ / ("f" + std::to_string(next_++) + ".cfg");
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path.string();
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path folder_;
    int next_ = 0;
};

std::string ApiString(const std::string& section, const std::string& key, const std::string& path) {
    std::string buffer(kBuffer, '\0');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), kBuffer, path.c_str());
    buffer.resize(n);
    return buffer;
}

bool ApiSectionHasEntries(const std::string& section, const std::string& path) {
    std::vector<char> buffer(kBuffer);
    return GetPrivateProfileSectionA(section.c_str(), buffer.data(), kBuffer, path.c_str()) > 0;
}

std::string Shown(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 80)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return text.size() > 80 ? out + "...(" + std::to_string(text.size()) + ")" : out;
}

// Every lookup the corpus names (sections and keys in a random mix of cases) on the engine and on
// the file through the profile functions; differences as readable lines.
std::vector<std::string> Compare(const ProfileFile& engine, const std::string& path, Random& random) {
    std::vector<std::string> differences;
    for (std::string_view sectionName : scenery_corpus::kSectionNames) {
        const std::string section = scenery_corpus::MixCase(sectionName, random);
        const bool engineEntries = engine.SectionHasEntries(section);
        if (engineEntries != ApiSectionHasEntries(section, path))
            differences.push_back("[" + Shown(section) + "] entries: engine " + std::to_string(engineEntries));
        for (std::string_view keyName : scenery_corpus::kKeyNames) {
            const std::string key = scenery_corpus::MixCase(keyName, random);
            const std::string ours = engine.GetString(section, key);
            const std::string theirs = ApiString(section, key, path);
            if (ours != theirs)
                differences.push_back("[" + Shown(section) + "] " + Shown(key) + ": engine \"" + Shown(ours) +
                                      "\", Windows \"" + Shown(theirs) + "\"");
        }
    }
    return differences;
}

void Report(const std::vector<std::string>& differences, const std::string& bytes, const char* what) {
    if (differences.empty()) return;
    std::string text;
    for (size_t i = 0; i < differences.size() && i < 8; ++i) text += "\n  " + differences[i];
    ADD_FAILURE() << what << ", " << differences.size() << " differences in " << Shown(bytes) << text;
}

constexpr uint32_t kCorpusFiles = 400;
constexpr uint32_t kWrittenFiles = 200;

TEST(ProfileDifferential, LookupsAnswerAsTheProfileFunctions) {
    ProfileFolder folder;
    for (uint32_t seed = 0; seed < kCorpusFiles; ++seed) {
        const std::string bytes = scenery_corpus::ProfileFile(seed);
        const ProfileFile engine(bytes);
        Random random(seed + 7);
        Report(Compare(engine, folder.Write(bytes), random), bytes, ("seed " + std::to_string(seed)).c_str());
    }
}

TEST(ProfileDifferential, EveryKeyReadsBackAlikeAfterASeriesOfWrites) {
    ProfileFolder folder;
    for (uint32_t seed = 0; seed < kWrittenFiles; ++seed) {
        const std::string bytes = scenery_corpus::ProfileFile(seed);
        ProfileFile engine(bytes);
        const std::string apiPath = folder.Write(bytes);
        Random random(seed + 11);
        const bool ascii = bytes.starts_with("\xEF\xBB\xBF");
        for (int w = 0; w < 8; ++w) {
            const std::string section = scenery_corpus::MixCase(random.Pick(scenery_corpus::kSectionNames), random);
            if (ascii && section.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.0123456789") !=
                             std::string::npos)
                continue;
            const std::string key = scenery_corpus::MixCase(random.Pick(scenery_corpus::kSlotKeys), random);
            const std::string value = scenery_corpus::Value(random, ascii);
            engine.WriteString(section, key, value);
            ASSERT_TRUE(WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), apiPath.c_str()));
        }
        const std::string label = "seed " + std::to_string(seed);
        // The file the profile functions wrote, read afresh, and the engine's own bytes read by them.
        Random againApi(seed), againOurs(seed);
        // Wine writes a section named "[]" without its header line, so that its keys join the
        // section before it: its file then reads differently from the one Windows leaves.
        if (bytes.find("[]") == std::string::npos)
            Report(Compare(engine, folder.Write(ProfileFolder::Read(apiPath)), againApi), bytes,
                   (label + ", written by the profile functions").c_str());
        Report(Compare(engine, folder.Write(engine.Bytes()), againOurs), bytes,
               (label + ", written by the engine").c_str());
    }
}

// A full load's lookups of a 999-area file give the same answers; both times are printed.
TEST(ProfileDifferential, FullLoadOfA999AreaFile) {
    ProfileFolder folder;
    const std::string bytes = scenery_corpus::SceneryCfg(999);
    const std::string path = folder.Write(bytes);
    static constexpr const char* kKeys[] = {"Title",     "Active",    "Layer",     "Flatten.0", "Flatten.1",
                                            "Flatten.2", "Flatten.3", "Flatten.4", "Flatten.5", "Flatten.6",
                                            "Flatten.7", "Flatten.8", "Flatten.9", "Exclude"};
    using Clock = std::chrono::steady_clock;
    const auto engineStart = Clock::now();
    const ProfileFile engine(bytes);
    std::vector<std::string> ours;
    ours.push_back(engine.SectionHasEntries("General") ? "1" : "0");
    for (int n = 1; n <= 999; ++n)
        for (const char* key : kKeys) ours.push_back(engine.GetString(scenery_corpus::AreaSection(n), key));
    const auto engineTime = Clock::now() - engineStart;

    const auto apiStart = Clock::now();
    std::vector<std::string> theirs;
    theirs.push_back(ApiSectionHasEntries("General", path) ? "1" : "0");
    for (int n = 1; n <= 999; ++n)
        for (const char* key : kKeys) theirs.push_back(ApiString(scenery_corpus::AreaSection(n), key, path));
    const auto apiTime = Clock::now() - apiStart;

    EXPECT_EQ(ours, theirs);
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("999 areas, %zu lookups: engine %lld ms, profile functions %lld ms\n", ours.size(),
                static_cast<long long>(ms(engineTime)), static_cast<long long>(ms(apiTime)));
}

}  // namespace
