// The save benchmarks: a scenery.cfg of 999 areas with ten of them changed, and the same padded to
// 10 MB, saved through a file system implementation, beside a floor of reading the file's bytes once and writing them
// once through the same implementation. Each run starts from the same file and no backup.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/scenery/scenery_saver.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace bench {

inline constexpr int kSaveAreas = 999;
inline constexpr int kSaveChangedAreas = 10;

class SilentDialogs : public platform::Dialogs {
public:
    bool AskYesNo(std::string_view, std::string_view, platform::Preset) override { return true; }
    void Notify(std::string_view, std::string_view) override {}
};

inline std::string CornerList(int n) {
    char text[160];
    std::snprintf(text, sizeof text, "N47 %d.34,E11 32.94,N47 %d.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94",
                  n % 60, (n + 7) % 60);
    return text;
}

// A file as a well-stocked installation holds one: [General], then 999 areas, a third of them
// with Flatten lines and a fifth with an Exclude line.
inline std::string SceneryFile999() {
    std::string file = "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nCacheSize=100\r\n"
                       "Clean_on_Exit=TRUE\r\n\r\n";
    char line[256];
    for (int n = 1; n <= kSaveAreas; ++n) {
        std::snprintf(line, sizeof line,
                      "[Area.%03d]\r\nTitle=Addon Scenery Number %d\r\nTexture_ID=%d\r\n"
                      "Local=Addon Scenery\\Regions\\Area %03d\\scenery\r\nRemote=\r\nLayer=%d\r\nActive=TRUE\r\n"
                      "Required=FALSE\r\n",
                      n, n, n + 1, n, n);
        file += line;
        if (n % 3 == 0) {
            file += "Flatten.0=" + std::to_string(1000 + n) + "," + CornerList(n) + "\r\n";
            file += "Flatten.1=" + std::to_string(900 + n) + "," + CornerList(n + 1) + "\r\n";
        }
        if (n % 5 == 0) file += "Exclude=" + CornerList(n).substr(0, 40) + ",1,0,0,1\r\n";
        file += "\r\n";
    }
    return file;
}

// The same areas padded to 10 MB with what makes a file slow to index and to write into if the
// work is not linear in its size: in every area 1 000 short lines (distinct keys, comments and
// blank lines), so that each changed area's section holds thousands of lines.
inline constexpr size_t kTenMegabytes = 10u << 20;
inline std::string SceneryFile10MB() {
    const std::string base = SceneryFile999();
    std::string file;
    file.reserve(kTenMegabytes + 4096);
    const size_t perArea = (kTenMegabytes - base.size()) / kSaveAreas;
    char line[64];
    size_t from = 0;
    for (int n = 1; n <= kSaveAreas; ++n) {
        const size_t next = n < kSaveAreas ? base.find("\r\n\r\n[Area.", from + 1) : base.size() - 2;
        file.append(base, from, next + 2 - from);  // the area up to its last line
        const size_t end = file.size() + perArea;
        for (int k = 0; file.size() < end; ++k) {
            const int kind = k % 3;
            if (kind == 0) std::snprintf(line, sizeof line, "Note.%d=x\r\n", k);
            if (kind == 1) std::snprintf(line, sizeof line, ";%d\r\n", k);
            if (kind == 2) std::snprintf(line, sizeof line, "\r\n");
            file += line;
        }
        from = next + 2;
    }
    file.append(base, from, std::string::npos);
    return file;
}

// Every area's row as loaded; ten spread over the file changed: a new altitude, an emptied
// Flatten.1, a new Exclude.
inline std::vector<scenery::SaveRow> SaveRows999() {
    std::vector<scenery::SaveRow> rows;
    for (int n = kSaveAreas; n >= 1; --n) {
        char section[16];
        std::snprintf(section, sizeof section, "Area.%03d", n);
        scenery::SaveRow row{section, "NO", {}, {}};
        if (n % 3 == 0) {
            row.slots[0] = std::to_string(1000 + n) + "," + CornerList(n);
            row.slots[1] = std::to_string(900 + n) + "," + CornerList(n + 1);
        }
        if (n % 5 == 0) row.slots[10] = CornerList(n).substr(0, 40) + ",1,0,0,1";
        if (n % (kSaveAreas / kSaveChangedAreas) == 0 && n / (kSaveAreas / kSaveChangedAreas) <= kSaveChangedAreas) {
            row.modified = "YES";
            row.slots[0] = "2500," + CornerList(n);
            row.slots[1].clear();
            row.slots[10] = "N47 1.00,E11 2.00,N47 0.50,E11 2.50,1,1,1,1";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A folder of its own under the temporary folder, emptied before and removed after. The name ends
// in a random number: other runs of the same benchmark may be saving at the same time.
class SaveFolder {
public:
    explicit SaveFolder(const char* name)
        : path_(std::filesystem::temp_directory_path() / (name + ("_" + std::to_string(std::random_device{}())))) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    std::string Text() const {
        const std::u8string u8 = path_.u8string();
        return std::string(u8.begin(), u8.end());
    }

private:
    std::filesystem::path path_;
};

// "ScenerySave/<name><suffix>" and its floor "ScenerySave/<name><suffix>/Floor", for the 999-area
// file (TenChanged) and for it padded to 10 MB (10MB).
template <typename FileSystemType>
void RegisterSaveOf(const std::string& caseName, const std::string& suffix, const std::string& (*original)()) {
    static const std::vector<scenery::SaveRow> kRows = SaveRows999();
    const std::string name = "ScenerySave/" + caseName + suffix;

    benchmark::RegisterBenchmark((name + "/Floor").c_str(), [original](benchmark::State& state) {
        const std::string& kOriginal = original();
        SaveFolder folder("zv_save_bench_floor");
        FileSystemType files;
        const std::string scenery = folder.Text() + "\\SCENERY.CFG";
        const std::string copy = folder.Text() + "\\SCENERY.OUT";
        std::string bytes;
        for (auto _ : state) {
            state.PauseTiming();
            files.WriteAll(scenery, kOriginal, platform::FileSystem::Create::kReplace);
            files.Remove(copy);
            state.ResumeTiming();
            if (!files.ReadAll(scenery, bytes).ok() ||
                !files.WriteAll(copy, bytes, platform::FileSystem::Create::kReplace).ok()) {
                state.SkipWithError("floor: file operation failed");
                break;  // no more timing calls after an error
            }
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kOriginal.size()));
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(name.c_str(), [original](benchmark::State& state) {
        const std::string& kOriginal = original();
        const scenery::LoadedBytes loaded = scenery::LoadedBytesOf(kOriginal);
        SaveFolder folder("zv_save_bench");
        FileSystemType files;
        SilentDialogs dialogs;
        scenery::SceneryFileSaver saver(files, dialogs);
        const std::string scenery = folder.Text() + "\\SCENERY.CFG";
        const std::string backup = scenery::BackupName(folder.Text(), 0);
        for (auto _ : state) {
            state.PauseTiming();
            files.WriteAll(scenery, kOriginal, platform::FileSystem::Create::kReplace);
            files.Remove(backup);
            state.ResumeTiming();
            if (!saver.SaveSceneryFile(folder.Text(), 9, kRows, loaded)) {
                state.SkipWithError("save failed");
                break;  // no more timing calls after an error
            }
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kOriginal.size()));
        state.counters["bytes"] = double(kOriginal.size());
    })->Unit(benchmark::kMillisecond);
}

inline const std::string& Original999() {
    static const std::string bytes = SceneryFile999();
    return bytes;
}
inline const std::string& Original10MB() {
    static const std::string bytes = SceneryFile10MB();
    return bytes;
}

template <typename FileSystemType>
void RegisterSave(const std::string& suffix) {
    RegisterSaveOf<FileSystemType>("TenChanged", suffix, Original999);
    RegisterSaveOf<FileSystemType>("10MB", suffix, Original10MB);
}

}  // namespace bench
