// In-process transport for tests.
#include "platform/transport_fake.h"

#include <algorithm>

namespace platform {
namespace {

using BytesPtr = std::shared_ptr<std::vector<uint8_t>>;

class FakeView final : public SharedView {
public:
    FakeView(BytesPtr bytes, std::vector<std::string>& log) : bytes_(std::move(bytes)), log_(log) {}
    ~FakeView() override { log_.push_back("unmap"); }
    std::span<uint8_t> Bytes() override { return *bytes_; }

private:
    BytesPtr bytes_;
    std::vector<std::string>& log_;
};

class FakeMapping final : public SharedMapping {
public:
    FakeMapping(BytesPtr bytes, bool failMap, std::vector<std::string>& log)
        : bytes_(std::move(bytes)), failMap_(failMap), log_(log) {}
    ~FakeMapping() override { log_.push_back("close"); }
    std::unique_ptr<SharedView> MapWritable() override {
        log_.push_back("map");
        if (failMap_) return nullptr;
        return std::make_unique<FakeView>(bytes_, log_);
    }

private:
    BytesPtr bytes_;
    bool failMap_;
    std::vector<std::string>& log_;
};

}  // namespace

std::shared_ptr<std::vector<uint8_t>> FakeTransport::Preexisting(const std::string& name, uint32_t size) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(size);
    blocks_[name] = bytes;
    kept_.push_back(bytes);
    return bytes;
}

std::shared_ptr<std::vector<uint8_t>> FakeTransport::Block(const std::string& name) const {
    auto it = blocks_.find(name);
    return it == blocks_.end() ? nullptr : it->second.lock();
}

int FakeTransport::Count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

WindowRef FakeTransport::FindWindowByClass(const std::string&) {
    log.push_back("find class");
    return classWindow;
}

WindowRef FakeTransport::FindWindowByTitle(const std::string&) {
    log.push_back("find title");
    return titleWindow;
}

uint32_t FakeTransport::RegisterMessage(const std::string&) {
    log.push_back("register");
    return messageNumber;
}

uint16_t FakeTransport::AddGlobalAtom(const std::string& name) {
    log.push_back("add atom");
    if (failAtom) return 0;
    for (const auto& [atom, held] : atoms)
        if (held == name) return atom;
    const uint16_t atom = nextAtom_++;
    atoms[atom] = name;
    return atom;
}

void FakeTransport::DeleteGlobalAtom(uint16_t atom) {
    log.push_back("delete atom");
    atoms.erase(atom);
}

CreatedMapping FakeTransport::CreateSharedBlock(const std::string& name, uint32_t size) {
    log.push_back("create");
    CreatedMapping created;
    if (failCreate) return created;
    BytesPtr bytes = Block(name);
    created.existed = bytes != nullptr;
    if (!bytes) {
        bytes = std::make_shared<std::vector<uint8_t>>(size);
        blocks_[name] = bytes;
    }
    created.mapping = std::make_unique<FakeMapping>(bytes, failMap, log);
    return created;
}

SendOutcome FakeTransport::SendWithTimeout(WindowRef, uint32_t message, uint32_t wParam, uint32_t lParam,
                                           uint32_t timeoutMs) {
    log.push_back("send");
    ++sends;
    lastWParam = wParam;
    lastLParam = lParam;
    sendTimeouts.push_back(timeoutMs);
    SendOutcome outcome;
    if (failingSends < 0 || sends <= failingSends) {
        lastError_ = sendError;
        return outcome;
    }
    lastError_ = 0;
    BytesPtr bytes;
    auto atom = atoms.find(uint16_t(wParam & 0xFFFF));  // the server looks at the low 16 bits only
    if (atom != atoms.end()) bytes = Block(atom->second);
    outcome.delivered = true;
    outcome.returned = handler(bytes ? std::span<uint8_t>(*bytes) : std::span<uint8_t>(), message);
    return outcome;
}

void FakeTransport::Sleep(uint32_t milliseconds) {
    log.push_back("sleep");
    sleeps.push_back(milliseconds);
}

}  // namespace platform
