// Loading a 999-area scenery.cfg (about 450 KB) into the area table through the editor's file
// system, beside the floor of reading the file's bytes with one call (and beside the former floor,
// a stream read), again into the same table and as the first load into a panel; the same areas
// padded to 10 MB with short lines; and the engine's part alone
// (one parse and each area's keys read as the load reads them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bench/support/floor_read.h"
#include "bench/support/scenery_save.h"
#include "editor/scenery/panel_controller.h"
#include "editor/scenery/profile_file.h"
#include "editor/scenery/scenery_ports.h"
#include "platform/dialogs_fake.h"
#include "platform/registry_fake.h"
#include "tests/editor/scenery/scenery_corpus.h"

namespace {

namespace fs = std::filesystem;

// The generated file, written once to a folder of its own.
struct SceneryFolder {
    SceneryFolder(const char* name, const std::string& bytes) {
        folder = fs::temp_directory_path() / name;
        fs::create_directories(folder);
        std::ofstream(folder / "scenery.cfg", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    fs::path folder;
};

const SceneryFolder& Folder() {
    static const SceneryFolder folder("zv_scenery_load_bench", scenery_corpus::SceneryCfg(999));
    return folder;
}

const SceneryFolder& Folder10MB() {
    static const SceneryFolder folder("zv_scenery_load_bench_10mb", bench::SceneryFile10MB());
    return folder;
}

std::optional<std::string> ReadBytes(std::string path) {
    for (char& c : path) c = c == '\\' ? '/' : c;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct NoView : scenery::SceneryView {
    void Changed(scenery::PanelPart) override {}
    void RowChanged(size_t) override {}
    void SetWidthTwips(int) override {}
    void FocusTable() override {}
    void FocusVersionButton(int) override {}
};

std::string FolderText() { return Folder().folder.string(); }

void BM_SceneryLoadFloor(benchmark::State& state) {
    const std::string path = FolderText() + "\\scenery.cfg";
    for (auto _ : state) benchmark::DoNotOptimize(bench::ReadWholeFile(path));
}
BENCHMARK(BM_SceneryLoadFloor)->Name("SceneryLoad/999/Floor")->Unit(benchmark::kMillisecond);

void BM_SceneryLoadFloorStream(benchmark::State& state) {
    const std::string path = FolderText() + "\\scenery.cfg";
    for (auto _ : state) benchmark::DoNotOptimize(ReadBytes(path));
}
BENCHMARK(BM_SceneryLoadFloorStream)->Name("SceneryLoad/999/FloorStream")->Unit(benchmark::kMillisecond);

void BM_SceneryLoadTable(benchmark::State& state) {
    platform::FakeRegistry registry;
    scenery::FileSystemBytes files(bench::EditorFileSystem());
    platform::FakeDialogs dialogs;
    NoView view;
    scenery::PanelController panel(registry, files, dialogs, view);
    const std::string folder = FolderText();
    for (auto _ : state) {
        panel.LoadSceneryFile(folder, 9);
        benchmark::DoNotOptimize(panel.Table().Rows().data());
    }
    if (panel.Table().Rows().size() != 999 || !dialogs.shown().empty()) state.SkipWithError("the load failed");
}
BENCHMARK(BM_SceneryLoadTable)->Name("SceneryLoad/999/Table")->Unit(benchmark::kMillisecond);

// The same load into a panel that has loaded nothing before, as the first of a run: every text
// of the rows made anew.
void BM_SceneryLoadFirstTable(benchmark::State& state) {
    platform::FakeRegistry registry;
    scenery::FileSystemBytes files(bench::EditorFileSystem());
    platform::FakeDialogs dialogs;
    NoView view;
    const std::string folder = FolderText();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_unique<scenery::PanelController>(registry, files, dialogs, view);
        state.ResumeTiming();
        panel->LoadSceneryFile(folder, 9);
        state.PauseTiming();
        rows = panel->Table().Rows().size();
        panel.reset();
        state.ResumeTiming();
    }
    if (rows != 999 || !dialogs.shown().empty()) state.SkipWithError("the load failed");
}
BENCHMARK(BM_SceneryLoadFirstTable)->Name("SceneryLoad/999/FirstTable")->Unit(benchmark::kMillisecond);

void BM_SceneryLoad10MBFloor(benchmark::State& state) {
    const std::string path = Folder10MB().folder.string() + "\\scenery.cfg";
    for (auto _ : state) benchmark::DoNotOptimize(bench::ReadWholeFile(path));
}
BENCHMARK(BM_SceneryLoad10MBFloor)->Name("SceneryLoad/10MB/Floor")->Unit(benchmark::kMillisecond);

void BM_SceneryLoad10MBTable(benchmark::State& state) {
    platform::FakeRegistry registry;
    scenery::FileSystemBytes files(bench::EditorFileSystem());
    platform::FakeDialogs dialogs;
    NoView view;
    scenery::PanelController panel(registry, files, dialogs, view);
    const std::string folder = Folder10MB().folder.string();
    for (auto _ : state) {
        panel.LoadSceneryFile(folder, 9);
        benchmark::DoNotOptimize(panel.Table().Rows().data());
    }
    if (panel.Table().Rows().size() != 999 || !dialogs.shown().empty()) state.SkipWithError("the load failed");
}
BENCHMARK(BM_SceneryLoad10MBTable)->Name("SceneryLoad/10MB/Table")->Unit(benchmark::kMillisecond);

// The engine's part of a load on bytes already in memory: the parse, the test of [General] and
// each area's keys read as the load reads them (one walk over its section).
void BM_SceneryLoadEngine(benchmark::State& state) {
    const std::string bytes = scenery_corpus::SceneryCfg(999);
    static constexpr std::string_view kKeys[] = {"Title",     "Layer",     "Active",    "Flatten.0", "Flatten.1",
                                                 "Flatten.2", "Flatten.3", "Flatten.4", "Flatten.5", "Flatten.6",
                                                 "Flatten.7", "Flatten.8", "Flatten.9", "Exclude"};
    static constexpr scenery::ProfileFile::KeySet kKeySet{kKeys};
    std::string_view values[std::size(kKeys)];
    for (auto _ : state) {
        const scenery::ProfileFile file(bytes);
        benchmark::DoNotOptimize(file.SectionHasEntries("General"));
        for (int n = 1; n <= 999; ++n) {
            file.GetRawValues(scenery::AreaSection(n), kKeySet, values);
            benchmark::DoNotOptimize(values);
        }
    }
}
BENCHMARK(BM_SceneryLoadEngine)->Name("SceneryLoad/999/Engine")->Unit(benchmark::kMillisecond);

}  // namespace
