// A scenery panel over fakes: registry, in-memory files, recorded message boxes and a view that
// records what it was told.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/scenery/panel_controller.h"
#include "platform/dialogs_fake.h"
#include "platform/file_system_fake.h"
#include "platform/registry_fake.h"

namespace scenery_test {

using scenery::PanelPart;

struct RecordingView : scenery::SceneryView {
    void Changed(PanelPart part) override { parts.push_back(part); }
    void RowChanged(size_t row) override { rows.push_back(row); }
    void SetWidthTwips(int twips) override { widths.push_back(twips); }
    void FocusTable() override { ++tableFocus; }
    void FocusVersionButton(int index) override { versionFocus.push_back(index); }

    std::vector<PanelPart> parts;
    std::vector<size_t> rows;
    std::vector<int> widths;
    int tableFocus = 0;
    std::vector<int> versionFocus;
};

// A scenery.cfg with a [General] section and one section per body, Area.001 upward.
inline std::string Cfg(const std::vector<std::string>& areas) {
    std::string out = "[General]\r\nTitle=FS Scenery\r\n";
    for (size_t i = 0; i < areas.size(); ++i)
        out += "\r\n[" + scenery::AreaSection(int(i) + 1) + "]\r\n" + areas[i] + "\r\n";
    return out;
}

inline std::string Area(const std::string& title, int layer, const std::string& more = "") {
    return "Title=" + title + "\r\nLayer=" + std::to_string(layer) + "\r\nActive=TRUE" + (more.empty() ? "" : "\r\n") +
           more;
}

class PanelTest : public testing::Test {
protected:
    static std::string Key(int version) { return std::string(scenery::kVersions[size_t(version - 7)].registryKey); }

    // A simulator installation: its registry value and, when given, its scenery.cfg.
    void Install(int version, const std::string& folder, const std::optional<std::string>& cfg) {
        registry.Set(Key(version), "EXE Path", folder);
        if (cfg) files.PutFile(folder + "\\scenery.cfg", *cfg);
    }

    // Start-up with FS2004 installed in C:\FS9, then the panel opened.
    void Open(const std::string& cfg) {
        Install(9, "C:\\FS9", cfg);
        panel.InitializeRight();
        panel.LocateSimulatorFolders();
        panel.CmdCFGOn();
        view = {};
    }

    std::vector<std::string> SlotTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < scenery::kSlotCount; ++i) out.push_back(panel.Slot(i).text);
        return out;
    }
    // The shown order as Titles.
    std::vector<std::string> ShownTitles() const {
        std::vector<std::string> out;
        for (size_t row : panel.Table().Order()) out.push_back(panel.Table().Rows()[row].Title());
        return out;
    }
    const scenery::AreaRow& SelectedRow() const { return panel.Table().Rows()[panel.Table().Selected().value()]; }
    void SelectRow(const std::string& section) { panel.OnRowSelected(panel.Table().Find(section).value()); }
    std::vector<int> HighlightedSlots() const {
        std::vector<int> out;
        for (int i = 0; i < scenery::kSlotCount; ++i)
            if (panel.Slot(i).highlighted) out.push_back(i);
        return out;
    }

    platform::FakeRegistry registry;
    platform::FakeFileSystem files;
    scenery::FileSystemBytes bytes{files};
    platform::FakeDialogs dialogs;
    RecordingView view;
    scenery::PanelController panel{registry, bytes, dialogs, view};
};

using Shown = platform::FakeDialogs::Shown;
using Kind = platform::FakeDialogs::Kind;

}  // namespace scenery_test
