// The scenery panel's logic: the simulator versions and their folders, loading scenery.cfg into
// the area table, the slots of the selected area with their drops and deletes, and opening and
// closing the panel. It owns the panel's state (FSVersion, the three folders, CfgModified,
// SelectedSlot, the table, the slots); the window turns its events into calls here and shows the
// state when the view is told that a part changed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/scenery/area_table.h"
#include "editor/scenery/panel_widths.h"
#include "editor/scenery/profile_file.h"
#include "editor/scenery/scenery_ports.h"
#include "editor/scenery/scenery_saver.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

namespace scenery {

// The three simulator versions. A button's index and its version add up to 9.
struct SimulatorVersion {
    int version;
    std::string_view registryKey;  // under HKEY_LOCAL_MACHINE, value kExePathValue
    int button;                    // optFSVers index
    std::string_view caption;
    std::string_view toolTip;
};
inline constexpr std::array<SimulatorVersion, 3> kVersions{{
    {7, "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0", 2, "FS2000", "Select FS2000"},
    {8, "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\8.0", 1, "FS2002", "Select FS2002"},
    {9, "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0", 0, "FS2004", "Select FS2004"},
}};
constexpr bool VersionsInOrder() {
    for (size_t i = 0; i < kVersions.size(); ++i)
        if (kVersions[i].version != 7 + int(i) || kVersions[i].button + kVersions[i].version != 9) return false;
    return true;
}
static_assert(VersionsInOrder(), "kVersions: 7, 8, 9 in rising order, button index = 9 - version");

inline constexpr std::string_view kExePathValue = "EXE Path";

// A folder text as every use of it needs it: "/" as "\", no doubled separators (a leading "\\" of
// a network or "\\?\" path stays), no trailing separator ("C:\FS9\" gives "C:\FS9", "C:\"
// gives "C:"), so that folder + "\scenery.cfg" is one path in the short and in the long form.
std::string NormalizedFolder(std::string_view folder);
inline constexpr std::string_view kSceneryCfgName = "\\scenery.cfg";

inline constexpr std::string_view kWarningTitle = "Warning";
inline constexpr std::string_view kDiscardQuestion = "Scenery.cfg has been modified. Discard changes?";
inline constexpr std::string_view kNotSceneryCfg = "This is not a Scenery.cfg file";
inline constexpr std::string_view kBadFileTitle = "Bad file";
inline constexpr std::string_view kModifyQuestion = "Modify existing values, continue?";
inline constexpr std::string_view kNothingSelected = "Nothing selected";
inline constexpr std::string_view kDeletingTitle = "Deleting";
inline constexpr std::string_view kClearLineQuestion = "Clear line?";
// A drop or a delete while the table has no row selected (a file without areas).
inline constexpr std::string_view kNoAreaSelected = "No area selected";
inline constexpr std::string_view kAddingTitle = "Adding SCENERY.CFG Line";
// Opening the panel when no version was found at start-up.
inline constexpr std::string_view kVornalkTitle = "Vornalk";
inline constexpr std::string_view kNoInstallation =
    "No installation of FS2004, FS2002 or FS2000 was found. Vornalk reads each version's folder from the "
    "registry value \"EXE Path\" of its key HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Microsoft Games\\"
    "Flight Simulator\\9.0, 8.0 or 7.0, and the folder needs a scenery.cfg with a [General] section.\n\n"
    "Capturing corners and building scenery lines works without it.";

struct SlotState {
    std::string text;  // the value part of the slot's line; "" = key absent
    bool enabled = true;
    bool highlighted = false;
};

struct VersionButtonState {
    bool enabled = false;
    bool selected = false;
};

class PanelController {
public:
    PanelController(platform::Registry& registry, FileBytesSource& files, platform::Dialogs& dialogs,
                    SceneryView& view);
    PanelController(const PanelController&) = delete;
    PanelController& operator=(const PanelController&) = delete;

    // ---- Start-up ----
    // The scenery panel's part of InitializeRight: version buttons disabled and unselected, slots
    // empty, cmdCFGOn shown, SelectedSlot 99, ClearFocus, window 9675 twips wide.
    void InitializeRight();
    // Reads the three folders from the registry once, enables the buttons of the versions whose
    // scenery.cfg has [General] entries and sets FSVersion to the highest of them.
    void LocateSimulatorFolders();

    // ---- Events of the panel's controls; events on disabled controls change nothing ----
    void OnVersionClick(int index);  // optFSVers click; the window has selected the button
    void CmdCFGOn();                 // open the panel: load FSVersion's file, widen the window
    bool CmdCFGOff();                // close the panel; false when the user kept unsaved edits
    void OnRowSelected(size_t row);  // a row clicked or selected by keyboard (index into Rows())
    void OnTableClickOrFocus();      // the table clicked or given the input focus
    void OnTableMouseMove(std::optional<size_t> rowUnderPointer);  // from the list view's hit test
    void OnSlotClick(int slot);
    // True when the ground altitude editor is to be opened; SelectedSlot() is then `slot`.
    bool OnSlotDoubleClick(int slot);
    void OnSlotDragOver(int slot, bool fromLineButton);
    void OnSlotDrop(int slot, std::string_view sceneryLine);  // the text of txtCFGLine
    void OnDeleteClick();                                     // cmdDelFlat
    // cmdSave: saves the changed rows through `saver` and loads the saved file again.
    void CmdSave(SceneryFileSaver& saver);

    // ---- Operations ----
    // Loads folder + "\scenery.cfg" into the table. `version` (7, 8 or 9) stays because the callers'
    // contract passes it (a version click and a save give the version they load); nothing reads it,
    // the folder alone names the file.
    void LoadSceneryFile(std::string_view folder, int version);
    void UpdateData();  // the eleven slots into the selected row, packed
    void ClearFocus();  // no slot highlighted
    // The ground altitude editor's change of a slot; it calls UpdateData afterwards.
    void SetSlotText(int slot, std::string_view text);

    // ---- State ----
    int FSVersion() const { return fsVersion_; }
    const std::string& FSPath2000() const { return folders_[0]; }
    const std::string& FSPath2002() const { return folders_[1]; }
    const std::string& FSPath2004() const { return folders_[2]; }
    const std::string& Folder(int version) const;  // "" for a version other than 7, 8, 9
    bool CfgModified() const { return cfgModified_; }
    int SelectedSlot() const { return selectedSlot_; }

    const AreaTable& Table() const { return table_; }
    const SlotState& Slot(int slot) const { return slots_[size_t(slot)]; }
    const VersionButtonState& VersionButton(int index) const { return versionButtons_[size_t(index)]; }
    bool PanelOpen() const { return panelOpen_; }  // cmdCFGOff shown and enabled, cmdCFGOn not
    int WidthTwips() const { return widthTwips_; }

    // For the saver: every row's section, Modified value and slots, in section order; the folders.
    std::vector<SaveRow> SaveRows() const;
    SaveFolders Folders() const;

private:
    void VersionClicked(int index);
    void ShowFileProblems();
    void Load(std::string_view folder, int version);
    void SelectVersionButton(std::optional<int> index);
    void ForgetTable();
    void TellUnshownAreas(const ProfileFile& file, const std::string& path);
    void ShowRow(size_t row);
    void Highlight(int slot);
    void StepWidthTo(int twips);
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    bool SlotUsable(int slot) const { return ValidSlot(slot) && slots_[size_t(slot)].enabled; }

    platform::Registry& registry_;
    FileBytesSource& files_;
    platform::Dialogs& dialogs_;
    SceneryView& view_;

    int fsVersion_ = 0;                   // 0 none, 7 FS2000, 8 FS2002, 9 FS2004
    std::array<std::string, 3> folders_;  // of versions 7, 8, 9
    // Of versions 7, 8, 9: why a file that is there was refused at start-up ("" for none), and
    // whether opening the panel has said it.
    std::array<std::string, 3> fileProblems_;
    std::array<bool, 3> problemShown_{};
    bool cfgModified_ = false;
    int selectedSlot_ = kNoSlot;
    AreaTable table_;
    std::string tableFolder_;            // the folder whose scenery.cfg the table shows
    LoadedBytes tableBytes_;             // the bytes the table was loaded from
    std::set<std::string> toldUnshown_;  // files (folded paths) whose unshown areas were told
    std::array<SlotState, kSlotCount> slots_{};
    std::array<VersionButtonState, 3> versionButtons_{};  // by optFSVers index
    bool panelOpen_ = false;
    int widthTwips_ = kClosedWidthTwips;
};

}  // namespace scenery
