// The floor client's calls, mirroring the connection client's transport one for one.
#include "bench/support/floor_client_win32.h"

#include <cstring>
#include <string>

#include "protocol/records.h"
#include "protocol/rendezvous.h"

namespace bench {

bool FloorClient::Open() {
    Close();
    window_ = FindWindowExA(nullptr, nullptr, protocol::kClientSearchClass, nullptr);
    if (!window_) return false;
    message_ = RegisterWindowMessageA(protocol::kRequestMessageName);
    const std::string name = protocol::BlockName(GetCurrentProcessId());
    atom_ = GlobalAddAtomA(name.c_str());
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, protocol::kBlockSize, name.c_str());
    if (!mapping_) return false;
    view_ = static_cast<uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 0));
    return view_ != nullptr;
}

bool FloorClient::Read(uint32_t offset, uint32_t size, void* destination) {
    if (!view_ || size > 64) return false;
    const uint32_t header[4] = {uint32_t(protocol::RecordType::kRead), offset, size, 0};
    std::memcpy(view_, header, sizeof header);
    std::memset(view_ + sizeof header, 0, size + protocol::kTerminatorSize);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window_, message_, WPARAM(int32_t(int16_t(atom_))), 0, SMTO_BLOCK, 2000, &answer) ||
        answer != 1)
        return false;
    std::memcpy(destination, view_ + sizeof header, size);
    return true;
}

void FloorClient::Close() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
    if (atom_) GlobalDeleteAtom(atom_);
    view_ = nullptr;
    mapping_ = nullptr;
    atom_ = 0;
}

bool FloorReading(FloorClient& client, uint32_t offset, int32_t& raw) {
    client.Close();
    return client.Open() && client.Read(offset, 4, &raw);
}

}  // namespace bench
