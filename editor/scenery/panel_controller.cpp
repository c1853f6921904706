// The scenery panel's event logic over its state; every change is announced to the view.
#include "editor/scenery/panel_controller.h"

#include <algorithm>
#include <new>
#include <utility>

#include "editor/scenery/profile_file.h"
#include "editor/scenery/unshown_areas.h"

namespace scenery {
namespace {

constexpr std::string_view kGeneralSection = "General";

// The keys a load reads of each area's section, all found in one walk over its lines: the Title
// and the Layer, then the keys of the other columns whose values come from the file.
constexpr size_t kAreaTitleKey = 0;
constexpr size_t kAreaLayerKey = 1;
constexpr std::string_view kActiveKey = "Active";
constexpr size_t kAreaKeyCount = [] {
    size_t n = 2;
    for (const Column& column : kColumns)
        if (column.source == Source::kFileValue && column.pos != int(kTitleColumn)) ++n;
    return n;
}();
constexpr std::array<std::string_view, kAreaKeyCount> kAreaKeys = [] {
    std::array<std::string_view, kAreaKeyCount> keys{kColumns[kTitleColumn].key, "Layer"};
    size_t n = 2;
    for (const Column& column : kColumns)
        if (column.source == Source::kFileValue && column.pos != int(kTitleColumn)) keys[n++] = column.key;
    return keys;
}();
constexpr int AreaKey(std::string_view key) {
    for (size_t i = 0; i < kAreaKeys.size(); ++i)
        if (kAreaKeys[i] == key) return int(i);
    return -1;
}
// Of each column, the index in kAreaKeys of the key its value is read from; -1 for none.
constexpr std::array<int, kColumnCount> kColumnAreaKeys = [] {
    std::array<int, kColumnCount> keys{};
    for (const Column& column : kColumns)
        keys[size_t(column.pos)] = column.source == Source::kFileValue   ? AreaKey(column.key)
                                   : column.source == Source::kActivePic ? AreaKey(kActiveKey)
                                                                         : -1;
    return keys;
}();
constexpr ProfileFile::KeySet kAreaKeySet{kAreaKeys};
static_assert(kAreaKeys[kAreaTitleKey] == "Title" && kAreaKeys[kAreaLayerKey] == "Layer" &&
              kColumnAreaKeys[kTitleColumn] == int(kAreaTitleKey) && AreaKey(kActiveKey) >= 0);

constexpr const SimulatorVersion* VersionRow(int version) {
    for (const SimulatorVersion& v : kVersions)
        if (v.version == version) return &v;
    return nullptr;
}

// Why a version's file that is there is not used, for a notice; "" when it is missing or is text
// (a text without [General] entries is the usual unusable version, said nowhere).
std::string FileProblem(const SceneryRead& read) {
    switch (read.outcome) {
        case SceneryRead::Outcome::kRead:
            return std::string(NotTextReason(read.bytes));
        case SceneryRead::Outcome::kMissing:
            return {};
        case SceneryRead::Outcome::kUnreadable:
            return "it cannot be read: " + read.reason;
        case SceneryRead::Outcome::kTooLarge:
            return "it is " + std::to_string(read.size) +
                   " bytes long, more than any scenery.cfg holds (Vornalk reads " +
                   std::to_string(kMaxSceneryBytes >> 20) + " MB at most)";
        case SceneryRead::Outcome::kNoMemory:
            return "there is not enough memory to read it";
    }
    return {};
}

}  // namespace

std::string NormalizedFolder(std::string_view folder) {
    std::string out;
    out.reserve(folder.size());
    size_t i = 0;
    // "\\?\" and "\\.\" prefixes, and the two separators that open a network path, stay.
    if (folder.size() >= 4 && (folder[0] == '\\' || folder[0] == '/') && (folder[1] == '\\' || folder[1] == '/') &&
        (folder[2] == '?' || folder[2] == '.') && (folder[3] == '\\' || folder[3] == '/')) {
        out.append("\\\\").push_back(folder[2]);
        out.push_back('\\');
        i = 4;
    } else if (folder.size() >= 2 && (folder[0] == '\\' || folder[0] == '/') &&
               (folder[1] == '\\' || folder[1] == '/')) {
        out = "\\\\";
        i = 2;
    }
    const size_t kept = out.size();
    for (; i < folder.size(); ++i) {
        const char c = folder[i] == '/' ? '\\' : folder[i];
        if (c == '\\' && (out.size() == kept ? kept > 0 : out.back() == '\\')) continue;
        out.push_back(c);
    }
    while (out.size() > kept && out.back() == '\\') out.pop_back();
    return out;
}

PanelController::PanelController(platform::Registry& registry, FileBytesSource& files, platform::Dialogs& dialogs,
                                 SceneryView& view)
    : registry_(registry), files_(files), dialogs_(dialogs), view_(view) {}

const std::string& PanelController::Folder(int version) const {
    static const std::string kNone;
    return VersionRow(version) ? folders_[size_t(version - kVersions[0].version)] : kNone;
}

void PanelController::InitializeRight() {
    for (VersionButtonState& button : versionButtons_) button = {};
    view_.Changed(PanelPart::kVersionButtons);
    for (SlotState& slot : slots_) slot.text.clear();
    view_.Changed(PanelPart::kSlots);
    panelOpen_ = false;
    view_.Changed(PanelPart::kPanelButtons);
    selectedSlot_ = kNoSlot;
    ClearFocus();
    widthTwips_ = kClosedWidthTwips;
    view_.SetWidthTwips(widthTwips_);
}

void PanelController::LocateSimulatorFolders() {
    for (const SimulatorVersion& v : kVersions) {
        std::string& folder = folders_[size_t(v.version - kVersions[0].version)];
        folder = NormalizedFolder(registry_.ReadMachineString(v.registryKey, kExePathValue).value_or(std::string()));
        if (folder.empty()) continue;
        // Only what the test needs: no index of the file is built, and nothing here can end
        // the program. A file that is there but no text of a scenery.cfg is told when the panel
        // opens, not now.
        std::string& problem = fileProblems_[size_t(v.version - kVersions[0].version)];
        bool usable = false;
        try {
            const SceneryRead read = files_.ReadSceneryFile(folder + std::string(kSceneryCfgName));
            usable = read.outcome == SceneryRead::Outcome::kRead &&
                     ProfileFile::SectionHasEntriesIn(read.bytes, kGeneralSection);
            if (!usable) problem = FileProblem(read);
        } catch (const std::bad_alloc&) {
            problem = "there is not enough memory to read it";
        }
        if (!usable) continue;
        versionButtons_[size_t(v.button)].enabled = true;
        fsVersion_ = v.version;
    }
    view_.Changed(PanelPart::kVersionButtons);
}

void PanelController::SelectVersionButton(std::optional<int> index) {
    for (size_t i = 0; i < versionButtons_.size(); ++i) versionButtons_[i].selected = index && size_t(*index) == i;
    view_.Changed(PanelPart::kVersionButtons);
}

void PanelController::OnVersionClick(int index) {
    if (index < 0 || size_t(index) >= versionButtons_.size() || !versionButtons_[size_t(index)].enabled) return;
    SelectVersionButton(index);
    VersionClicked(index);
}

void PanelController::VersionClicked(int index) {
    if (cfgModified_) {
        if (index + fsVersion_ == 9) return;  // the current version's own button
        if (!dialogs_.AskYesNo(kDiscardQuestion, kWarningTitle, platform::Preset::kNo)) {
            // Back to the current version's button; the table and CfgModified stay.
            if (const SimulatorVersion* current = VersionRow(fsVersion_)) {
                SelectVersionButton(current->button);
                view_.FocusVersionButton(current->button);
            }
            return;
        }
        cfgModified_ = false;
    }
    const int version = 9 - index;
    fsVersion_ = version;
    LoadSceneryFile(Folder(version), version);
}

// Once a run for each version's file that is there but was refused at start-up: the file and why.
void PanelController::ShowFileProblems() {
    for (const SimulatorVersion& v : kVersions) {
        const size_t i = size_t(v.version - kVersions[0].version);
        if (fileProblems_[i].empty() || problemShown_[i]) continue;
        problemShown_[i] = true;
        dialogs_.Notify("A version's scenery.cfg cannot be read: " + folders_[i] + std::string(kSceneryCfgName) +
                            "\n\nReason: " + fileProblems_[i] + ".\n\n" + std::string(v.caption) +
                            " stays unavailable until the file is put right and Vornalk is started again.",
                        kBadFileTitle);
    }
}

void PanelController::CmdCFGOn() {
    ShowFileProblems();
    if (const SimulatorVersion* current = VersionRow(fsVersion_)) {
        SelectVersionButton(current->button);
        VersionClicked(current->button);
    } else {
        dialogs_.Notify(kNoInstallation, kVornalkTitle);
        if (!table_.HasColumns()) ForgetTable();  // no row: the slots empty and disabled
    }
    panelOpen_ = true;
    view_.Changed(PanelPart::kPanelButtons);
    StepWidthTo(kOpenWidthTwips);
    view_.FocusTable();
}

bool PanelController::CmdCFGOff() {
    if (cfgModified_ && !dialogs_.AskYesNo(kDiscardQuestion, kWarningTitle, platform::Preset::kNo)) return false;
    cfgModified_ = false;
    table_.Clear();
    tableFolder_.clear();
    view_.Changed(PanelPart::kTable);
    view_.Changed(PanelPart::kSelection);
    panelOpen_ = false;
    view_.Changed(PanelPart::kPanelButtons);
    StepWidthTo(kClosedWidthTwips);
    return true;
}

// From the present width in steps of 100 twips towards the target, then the target exactly.
void PanelController::StepWidthTo(int twips) {
    const int step = twips >= widthTwips_ ? kWidthStepTwips : -kWidthStepTwips;
    for (int w = widthTwips_; step > 0 ? w <= twips : w >= twips; w += step) view_.SetWidthTwips(w);
    widthTwips_ = twips;
    view_.SetWidthTwips(twips);
}

void PanelController::LoadSceneryFile(std::string_view folder, int version) {
    try {
        Load(folder, version);
    } catch (const std::bad_alloc&) {
        // Half a table is no table: nothing of it can be edited or saved.
        ForgetTable();
        dialogs_.Notify(std::string(kNotSceneryCfg) + "\n\n" + std::string(folder) + std::string(kSceneryCfgName) +
                            ": there is not enough memory to load it.",
                        kBadFileTitle);
    }
}

void PanelController::Load(std::string_view folder, int /*version*/) {
    const std::string path = std::string(folder) + std::string(kSceneryCfgName);
    SceneryRead read = files_.ReadSceneryFile(path);
    const bool wasRead = read.outcome == SceneryRead::Outcome::kRead;
    ProfileFile file(wasRead ? std::move(read.bytes) : std::string());
    if (!wasRead || !file.SectionHasEntries(kGeneralSection)) {
        // A file that could not even be read says why after the usual words.
        const std::string problem = wasRead ? std::string() : FileProblem(read);
        dialogs_.Notify(problem.empty() ? std::string(kNotSceneryCfg)
                                        : std::string(kNotSceneryCfg) + "\n\n" + path + ": " + problem + ".",
                        kBadFileTitle);
        // A version switch has already made this folder the one a save writes to: areas of the
        // other version's file must not stay in the table, or an edit and a save would carry
        // them into this file. A table of this same folder stays, as it was. Without a table
        // (the panel was closed) the slots must not keep the last row's values, editable.
        if (!table_.HasColumns() || tableFolder_ != folder) ForgetTable();
        return;
    }
    tableFolder_ = std::string(folder);
    cfgModified_ = false;
    for (SlotState& slot : slots_) slot = {std::string(), false, slot.highlighted};
    table_.SetEnabled(false);
    table_.Clear();
    table_.AddColumns();

    // Both passes in one: each area's section is looked up once and its keys read in one walk.
    // The rows run up to the first section without a Title; the highest layer is known at the
    // end, and with it the Priority of every row and the row selected.
    std::vector<double> layers;
    double highest = 0;
    std::array<std::string_view, kAreaKeys.size()> raw;
    for (int n = 1; n <= kAreaSections; ++n) {
        std::string section = AreaSection(n);
        file.GetRawValues(section, kAreaKeySet, raw);
        const std::string_view title = ProfileFile::BufferedValue(raw[kAreaTitleKey]);
        if (title.empty()) break;
        const size_t row = table_.AddRow(std::move(section), std::string());
        AreaRow& area = table_.Rows()[row];
        const std::string_view layerText = ProfileFile::BufferedValue(raw[kAreaLayerKey]);
        const double layer = LayerNumber(layerText);
        highest = std::max(highest, layer);
        layers.push_back(layer);
        const std::string shownLayer = LayerText(layer);
        for (const Column& column : kColumns) {
            std::string& value = area.values[size_t(column.pos)];
            const int key = kColumnAreaKeys[size_t(column.pos)];
            const std::string_view fromFile = key >= 0 ? raw[size_t(key)] : std::string_view();
            switch (column.source) {
                case Source::kFileValue:
                    // Slot values are written back by a save: they are kept whole, also beyond
                    // the 4095 characters of a profile read.
                    value = column.slot >= 0 ? ProfileFile::WholeValue(fromFile) : ProfileFile::BufferedValue(fromFile);
                    break;
                case Source::kActivePic:
                    value = ProfileFile::BufferedValue(fromFile) == "TRUE" ? "A" : "";
                    break;
                case Source::kLayer:
                    value = shownLayer;
                    break;
                case Source::kStrLayer:
                    value = StrLayer(layer, shownLayer);
                    break;
                case Source::kPriority:
                    break;  // below, once the highest layer is known
                case Source::kEmpty:
                    value.clear();
                    break;
                case Source::kModified:
                    value = kNo;
                    break;
            }
        }
        area.loadedLayer = layerText;
    }
    for (size_t row = 0; row < layers.size(); ++row) {
        table_.Rows()[row].values[kPriorityColumn] = LayerText(highest - layers[row] + 1);
        if (layers[row] == highest) table_.Select(row);
    }
    table_.Sort();
    table_.SetEnabled(true);
    for (SlotState& slot : slots_) slot.enabled = true;
    ClearFocus();
    view_.Changed(PanelPart::kTable);
    // The slots show the selected row, as after a click on it, so that an edit keeps its values.
    if (table_.Selected()) ShowRow(*table_.Selected());
    view_.Changed(PanelPart::kSlots);
    view_.Changed(PanelPart::kSelection);
    TellUnshownAreas(file, path);
    tableBytes_ = LoadedBytesOf(std::move(file).TakeBytes());
}

// Areas of the file that the table cannot show are told once per file in a run: a save loads
// the same file again and says nothing new.
void PanelController::TellUnshownAreas(const ProfileFile& file, const std::string& path) {
    const UnshownAreas unshown = FindUnshownAreas(file, table_);
    if (unshown.Total() == 0 || !toldUnshown_.insert(FoldCase(path)).second) return;
    dialogs_.Notify(UnshownAreasNotice(unshown, path), kLoadingTitle);
}

// The table emptied (no rows, no columns) and the slots cleared and disabled until a load.
void PanelController::ForgetTable() {
    cfgModified_ = false;
    selectedSlot_ = kNoSlot;
    table_.Clear();
    tableFolder_.clear();
    for (SlotState& slot : slots_) slot = {std::string(), false, false};
    view_.Changed(PanelPart::kTable);
    view_.Changed(PanelPart::kSlots);
    view_.Changed(PanelPart::kSelection);
}

void PanelController::ShowRow(size_t row) {
    const AreaRow& area = table_.Rows()[row];
    for (int slot = 0; slot < kSlotCount; ++slot) slots_[size_t(slot)].text = area.Slot(slot);
    selectedSlot_ = kNoSlot;
    ClearFocus();
    table_.SetDropHighlight(row);
    view_.Changed(PanelPart::kSelection);
}

void PanelController::OnRowSelected(size_t row) {
    if (!table_.Enabled() || row >= table_.Rows().size()) return;
    table_.Select(row);
    ShowRow(row);
}

void PanelController::OnTableClickOrFocus() {
    if (table_.DropHighlight() == table_.Selected()) return;
    table_.SetDropHighlight(table_.Selected());
    view_.Changed(PanelPart::kSelection);
}

void PanelController::OnTableMouseMove(std::optional<size_t> rowUnderPointer) {
    if (!rowUnderPointer || *rowUnderPointer >= table_.Rows().size()) return;
    const std::string& title = table_.Rows()[*rowUnderPointer].Title();
    if (title == table_.ToolTip()) return;
    table_.SetToolTip(title);
    view_.Changed(PanelPart::kToolTip);
}

void PanelController::ClearFocus() {
    for (SlotState& slot : slots_) slot.highlighted = false;
    view_.Changed(PanelPart::kSlots);
}

// Every highlighting first resets all eleven slots.
void PanelController::Highlight(int slot) {
    for (SlotState& state : slots_) state.highlighted = false;
    slots_[size_t(slot)].highlighted = true;
    view_.Changed(PanelPart::kSlots);
}

void PanelController::OnSlotClick(int slot) {
    if (!SlotUsable(slot)) return;
    Highlight(slot);
    selectedSlot_ = slots_[size_t(slot)].text.empty() ? kNoSlot : slot;
}

bool PanelController::OnSlotDoubleClick(int slot) {
    if (!SlotUsable(slot) || !kSlotRows[size_t(slot)].altitudeEditor || slots_[size_t(slot)].text.empty()) return false;
    // The editor works on SelectedSlot, which the click before a double-click sets; a double-click
    // that came without it selects the slot as that click would.
    if (selectedSlot_ != slot) OnSlotClick(slot);
    return true;
}

void PanelController::OnSlotDragOver(int slot, bool fromLineButton) {
    if (!SlotUsable(slot) || !fromLineButton) return;
    Highlight(slot);
}

void PanelController::OnSlotDrop(int slot, std::string_view sceneryLine) {
    if (!SlotUsable(slot)) return;
    const SlotRow& row = kSlotRows[size_t(slot)];
    if (sceneryLine.substr(0, row.linePrefix.size()) == row.linePrefix) {
        SlotState& target = slots_[size_t(slot)];
        if (!table_.Selected()) {
            dialogs_.Notify(kNoAreaSelected, kAddingTitle);
        } else {
            if (!target.text.empty() && !dialogs_.AskYesNo(kModifyQuestion, kWarningTitle)) return;
            target.text = std::string(sceneryLine.substr(std::min(row.valueStart, sceneryLine.size())));
            UpdateData();
        }
    }
    ClearFocus();
}

void PanelController::OnDeleteClick() {
    if (selectedSlot_ == kNoSlot) {
        dialogs_.Notify(kNothingSelected, kDeletingTitle);
        return;
    }
    if (!table_.Selected()) {
        dialogs_.Notify(kNoAreaSelected, kDeletingTitle);
        return;
    }
    if (!dialogs_.AskYesNo(kClearLineQuestion, kWarningTitle)) return;
    slots_[size_t(std::min(selectedSlot_, kExcludeSlot))].text.clear();
    UpdateData();
}

void PanelController::SetSlotText(int slot, std::string_view text) {
    if (!ValidSlot(slot)) return;
    slots_[size_t(slot)].text = std::string(text);
    view_.Changed(PanelPart::kSlots);
}

void PanelController::UpdateData() {
    if (!table_.Selected()) return;  // no area to write to (a file without areas)
    const size_t row = *table_.Selected();
    AreaRow& area = table_.Rows()[row];
    if (!area.loaded) {
        // The row's values are still those the load read: the snapshot takes them now.
        auto loaded = std::make_shared<AreaSnapshot>();
        loaded->title = area.Title();
        loaded->layer = area.loadedLayer;
        for (int slot = 0; slot < kSlotCount; ++slot) loaded->slots[size_t(slot)] = area.Slot(slot);
        area.loaded = std::move(loaded);
    }
    area.values[kModifiedColumn] = kYes;
    cfgModified_ = true;
    // Pack the Flatten slots: the filled ones move up to 0, 1, 2 ... in their order.
    size_t k = 0;
    for (size_t i = 0; i < size_t(kFlattenSlots); ++i)
        if (!slots_[i].text.empty()) slots_[k++].text = slots_[i].text;
    for (; k < size_t(kFlattenSlots); ++k) slots_[k].text.clear();
    for (int slot = 0; slot < kSlotCount; ++slot) area.values[SlotColumn(slot)] = slots_[size_t(slot)].text;
    view_.RowChanged(row);
    selectedSlot_ = kNoSlot;
    ClearFocus();
}

std::vector<SaveRow> PanelController::SaveRows() const {
    std::vector<SaveRow> rows;
    rows.reserve(table_.Rows().size());
    for (const AreaRow& area : table_.Rows()) {
        SaveRow& row = rows.emplace_back();
        row.section = area.section;
        row.modified = area.Modified();
        for (int slot = 0; slot < kSlotCount; ++slot) row.slots[size_t(slot)] = area.Slot(slot);
        if (area.loaded) row.loaded = *area.loaded;
    }
    return rows;
}

SaveFolders PanelController::Folders() const { return {fsVersion_, FSPath2000(), FSPath2002(), FSPath2004()}; }

void PanelController::CmdSave(SceneryFileSaver& saver) {
    const std::vector<SaveRow> rows = SaveRows();
    const SceneryFileSaver::Result result = saver.CmdSave(cfgModified_, Folders(), rows, tableBytes_);
    if (result.outcome == SaveOutcome::kSaved) LoadSceneryFile(result.folder, fsVersion_);
}

}  // namespace scenery
