// One owner for every kind of Windows handle: move-only, typed by a traits class that says what
// the empty value is and how the handle is released.
//
//   platform::KernelHandle mapping(OpenFileMappingA(...));   // null when it failed
//   platform::FileHandle file(CreateFileA(...));              // INVALID_HANDLE_VALUE when it failed
//   platform::MappedView view(MapViewOfFile(...));
//   platform::Font font(CreateFontIndirectW(...));
//
// Close() releases at once and says whether the system agreed, leaving GetLastError as the
// release set it. The destructor releases too, but keeps the caller's last error, so that a guard
// leaving scope never hides the error of the call that made the function give up.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept : handle_(Traits::Empty()) {}
    explicit UniqueHandle(Type handle) noexcept : handle_(handle) {}
    ~UniqueHandle() {
        if (!IsValid()) return;
        const DWORD error = GetLastError();
        Traits::Release(handle_);
        SetLastError(error);
    }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Detach()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Detach());
        return *this;
    }

    Type Get() const noexcept { return handle_; }
    bool IsValid() const noexcept { return handle_ != Traits::Empty(); }
    explicit operator bool() const noexcept { return IsValid(); }

    // Gives up ownership without releasing.
    Type Detach() noexcept { return std::exchange(handle_, Traits::Empty()); }

    // Releases the handle now. True when there was nothing to release or the release succeeded;
    // on false GetLastError tells why. The owner is empty afterwards in either case: a handle
    // whose release failed is not valid to release again.
    bool Close() noexcept {
        if (!IsValid()) return true;
        return Traits::Release(Detach());
    }

    // Takes a new handle, releasing the old one (whose failure only the destructor's rule covers).
    void Reset(Type handle = Traits::Empty()) noexcept { UniqueHandle old(std::exchange(handle_, handle)); }

private:
    Type handle_;
};

// Process, thread, event, mutex and file-mapping handles: the functions that make them return
// null on failure.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type handle) noexcept { return CloseHandle(handle) != 0; }
};

// Files and the like, which CreateFile-style functions report failed as INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Type = HANDLE;
    static Type Empty() noexcept { return INVALID_HANDLE_VALUE; }
    static bool Release(Type handle) noexcept { return CloseHandle(handle) != 0; }
};

struct MappedViewTraits {
    using Type = void*;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type view) noexcept { return UnmapViewOfFile(view) != 0; }
};

template <typename GdiType>
struct GdiObjectTraits {
    using Type = GdiType;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type object) noexcept { return DeleteObject(object) != 0; }
};

struct IconTraits {
    using Type = HICON;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type icon) noexcept { return DestroyIcon(icon) != 0; }
};

// GlobalDeleteAtom returns 0 when it succeeds.
struct GlobalAtomTraits {
    using Type = ATOM;
    static Type Empty() noexcept { return 0; }
    static bool Release(Type atom) noexcept { return GlobalDeleteAtom(atom) == 0; }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using MappedView = UniqueHandle<MappedViewTraits>;
using Font = UniqueHandle<GdiObjectTraits<HFONT>>;
using Brush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using Bitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using Pen = UniqueHandle<GdiObjectTraits<HPEN>>;
using GdiRegion = UniqueHandle<GdiObjectTraits<HRGN>>;
using Icon = UniqueHandle<IconTraits>;
using GlobalAtom = UniqueHandle<GlobalAtomTraits>;

}  // namespace platform
