// What the scenery panel's logic needs from outside: the bytes of a file, and a view that shows
// the panel's state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace scenery {

// A scenery.cfg larger than this is not read: no real one comes near it, and a 32-bit program
// that reads and indexes a file of hundreds of megabytes runs out of memory.
inline constexpr uint64_t kMaxSceneryBytes = uint64_t(64) << 20;

// What reading a scenery.cfg gave.
struct SceneryRead {
    enum class Outcome : uint8_t {
        kRead,        // `bytes` holds the file
        kMissing,     // no such file (or folder)
        kUnreadable,  // there but not readable: `reason` has the system's words
        kTooLarge,    // above kMaxSceneryBytes: `size` says how large; nothing was read
        kNoMemory,    // no room in memory for the bytes
    };
    Outcome outcome = Outcome::kMissing;
    std::string bytes;
    uint64_t size = 0;
    std::string reason;
};

// Whole files by path (UTF-8, "\" between folders).
class FileBytesSource {
public:
    virtual ~FileBytesSource() = default;
    virtual SceneryRead ReadSceneryFile(std::string_view path) = 0;
};

// The file system's whole-file read as a FileBytesSource, its size checked first.
class FileSystemBytes final : public FileBytesSource {
public:
    explicit FileSystemBytes(platform::FileSystem& files) : files_(files) {}
    SceneryRead ReadSceneryFile(std::string_view path) override {
        SceneryRead read;
        const auto failed = [&](const platform::FileStatus& s) {
            const bool missing = s.kind == platform::FileErrorKind::kNotFound ||
                                 s.kind == platform::FileErrorKind::kFolderNotFound;
            read.outcome = missing ? SceneryRead::Outcome::kMissing : SceneryRead::Outcome::kUnreadable;
            read.reason = s.reason;
            return read;
        };
        if (platform::FileStatus s = files_.Size(path, read.size); !s.ok()) return failed(s);
        if (read.size > kMaxSceneryBytes) {
            read.outcome = SceneryRead::Outcome::kTooLarge;
            return read;
        }
        try {
            if (platform::FileStatus s = files_.ReadAll(path, read.bytes); !s.ok()) return failed(s);
        } catch (const std::bad_alloc&) {
            read.bytes = std::string();
            read.outcome = SceneryRead::Outcome::kNoMemory;
            return read;
        }
        read.outcome = SceneryRead::Outcome::kRead;
        return read;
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
