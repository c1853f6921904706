// The fault frame: faults of every kind that touching memory raises end the guarded code and
// nothing else; the thread's exception chain, its registers and its floating-point control word
// are as before; frames nest; exceptions are caught.
#include "platform/fault_guard_win32.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <stdexcept>

namespace {

// The thread's first exception registration record, at fs:[0].
void* ExceptionChain() {
    void* chain = nullptr;
    asm volatile("movl %%fs:0, %0" : "=r"(chain));
    return chain;
}

// Pages of every kind a fault can come from, released at the end.
class Pages {
public:
    Pages() {
        readOnly_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x1000, MEM_COMMIT, PAGE_READONLY));
        guarded_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x1000, MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD));
        reserved_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 0x1000, MEM_RESERVE, PAGE_NOACCESS));
    }
    ~Pages() {
        for (volatile uint8_t* p : {readOnly_, guarded_, reserved_})
            if (p) VirtualFree(const_cast<uint8_t*>(p), 0, MEM_RELEASE);
    }
    volatile uint8_t* readOnly_;
    volatile uint8_t* guarded_;
    volatile uint8_t* reserved_;
};

TEST(FaultGuard, EveryKindOfFaultEndsTheCodeAndTheCallerGoesOn) {
    Pages pages;
    ASSERT_TRUE(pages.readOnly_ && pages.guarded_ && pages.reserved_);
    volatile int zero = 0;
    struct Case {
        const char* what;
        void (*touch)(Pages&, volatile int&);
    };
    const Case cases[] = {
        {"read of address 0", [](Pages&, volatile int&) { (void)*static_cast<volatile uint8_t*>(nullptr); }},
        {"read near the top", [](Pages&, volatile int&) { (void)*reinterpret_cast<volatile uint8_t*>(0xFFFFFFF0u); }},
        {"write to a read-only page", [](Pages& p, volatile int&) { p.readOnly_[17] = 1; }},
        {"read of a guard page", [](Pages& p, volatile int&) { (void)p.guarded_[0]; }},
        {"read of a reserved page", [](Pages& p, volatile int&) { (void)p.reserved_[100]; }},
        {"division by zero", [](Pages&, volatile int& z) { z = 7 / z; }},
        {"call through address 0",
         [](Pages&, volatile int&) {
             void (*volatile nowhere)() = nullptr;
             nowhere();
         }},
    };
    for (const Case& c : cases) {
        void* const chainBefore = ExceptionChain();
        bool afterTouch = false;
        EXPECT_FALSE(platform::RunGuarded([&] {
            c.touch(pages, zero);
            afterTouch = true;
        })) << c.what;
        EXPECT_FALSE(afterTouch) << c.what;
        EXPECT_EQ(ExceptionChain(), chainBefore) << c.what;
        int ran = 0;
        EXPECT_TRUE(platform::RunGuarded([&] { ++ran; })) << c.what;
        EXPECT_EQ(ran, 1) << c.what;
    }
    EXPECT_EQ(pages.readOnly_[17], 0);
}

// Values the caller keeps in registers across the call survive the recovery.
TEST(FaultGuard, CallerValuesAndFloatingPointControlWordSurvive) {
    volatile uint32_t seed = 12345;
    uint32_t a = seed * 3, b = seed ^ 0x5A5A, c = seed + 77, d = seed * seed, e = seed >> 3;
    const unsigned controlBefore = _controlfp(0, 0);
    _controlfp(_PC_24, _MCW_PC);  // the precision a 3D simulator runs with
    const unsigned control = _controlfp(0, 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(platform::RunGuarded([] { *static_cast<volatile int*>(nullptr) = 1; }));
    EXPECT_EQ(_controlfp(0, 0), control);
    _controlfp(controlBefore, _MCW_PC);
    EXPECT_EQ(a, seed * 3);
    EXPECT_EQ(b, seed ^ 0x5A5A);
    EXPECT_EQ(c, seed + 77);
    EXPECT_EQ(d, seed * seed);
    EXPECT_EQ(e, seed >> 3);
    // Floating-point work right after a recovery.
    volatile double x = 2.0;
    EXPECT_FALSE(platform::RunGuarded([] { *static_cast<volatile int*>(nullptr) = 1; }));
    EXPECT_EQ(x * 1.5 + 1.0, 4.0);
}

TEST(FaultGuard, FramesNestAndExceptionsAreCaught) {
    void* const chainBefore = ExceptionChain();
    bool innerFaulted = false;
    bool outerGoesOn = false;
    EXPECT_TRUE(platform::RunGuarded([&] {
        innerFaulted = !platform::RunGuarded([] { (void)*static_cast<volatile uint8_t*>(nullptr); });
        outerGoesOn = true;
    }));
    EXPECT_TRUE(innerFaulted);
    EXPECT_TRUE(outerGoesOn);
    // A fault below an inner frame that returned is the outer frame's.
    EXPECT_FALSE(platform::RunGuarded([] {
        platform::RunGuarded([] {});
        (void)*static_cast<volatile uint8_t*>(nullptr);
    }));
    // An exception that leaves the code.
    EXPECT_FALSE(platform::RunGuarded([] { throw std::runtime_error("refused"); }));
    EXPECT_EQ(ExceptionChain(), chainBefore);
}

// Thousands of faults in a row: nothing piles up in the exception chain or on the stack.
TEST(FaultGuard, ManyFaultsInARow) {
    void* const chainBefore = ExceptionChain();
    for (int i = 0; i < 10000; ++i)
        ASSERT_FALSE(platform::RunGuarded([] { (void)*static_cast<volatile uint8_t*>(nullptr); }));
    EXPECT_EQ(ExceptionChain(), chainBefore);
}

}  // namespace
