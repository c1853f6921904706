// What the scenery panel's logic needs from outside: the bytes of a file, and a view that shows
// the panel's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace scenery {

// Whole files by path (UTF-8, "\" between folders).
class FileBytesSource {
public:
    virtual ~FileBytesSource() = default;
    // The file's bytes; nothing when it does not exist or cannot be read.
    virtual std::optional<std::string> ReadFileBytes(std::string_view path) = 0;
};

// The file system's whole-file read as a FileBytesSource.
class FileSystemBytes final : public FileBytesSource {
public:
    explicit FileSystemBytes(platform::FileSystem& files) : files_(files) {}
    std::optional<std::string> ReadFileBytes(std::string_view path) override {
        std::string bytes;
        if (!files_.ReadAll(path, bytes).ok()) return std::nullopt;
        return bytes;
    }

private:
    platform::FileSystem& files_;
};

// Parts of the scenery panel whose state changed. The view reads the new state from the
// controller (PanelController's accessors) and shows it.
enum class PanelPart : uint8_t {
    kVersionButtons,  // optFSVers 0-2: enabled, selected
    kSlots,           // txtFlatten 0-9 and txtExclude: text, enabled, highlight
    kTable,           // lstScenCFG rebuilt: columns (present or not), all rows, order, enabled
    kSelection,       // the selected row and the drop highlight
    kToolTip,         // the table's tool tip text
    kPanelButtons,    // cmdCFGOn and cmdCFGOff: which one is shown and enabled
    kCount
};

class SceneryView {
public:
    virtual ~SceneryView() = default;
    virtual void Changed(PanelPart part) = 0;
    // One row's values changed (an edit); the row index is into the table's rows (section order).
    virtual void RowChanged(size_t row) = 0;
    // The window's width, set again for every step of a widening or narrowing, in order.
    virtual void SetWidthTwips(int twips) = 0;
    // Input focus to the table; the window reports the focus back as a table focus event.
    virtual void FocusTable() = 0;
    // Input focus to a version button that the logic selected again.
    virtual void FocusVersionButton(int index) = 0;
};

}  // namespace scenery
