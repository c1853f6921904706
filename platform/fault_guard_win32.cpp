// The fault frame: an exception registration record on the stack, linked into the thread's chain
// at fs:[0] for the length of the call, as every 32-bit Windows since NT dispatches them. Written in
// assembly because the recovery has to put the stack and frame pointers back where the frame left
// them, which no compiler-generated code can be trusted to allow.
#include "platform/fault_guard_win32.h"

#include <windows.h>

#include <cstdint>

#if !defined(__i386__)
#error "the fault frame is written for 32-bit x86"
#endif

extern "C" {
int zv_run_guarded(platform::GuardedBody body, void* argument);
int zv_fault_is_recoverable(const EXCEPTION_RECORD* record);
}

namespace {

// Faults that leave the thread and its stack sound: what touching memory or an arithmetic trap
// raises. Breakpoints, single steps, stack overflows and other programs' exceptions (a C++ throw
// of the simulator's own code, say) are passed on to the frames above.
constexpr DWORD kRecoverable[] = {
    EXCEPTION_ACCESS_VIOLATION,      EXCEPTION_IN_PAGE_ERROR,         EXCEPTION_GUARD_PAGE,
    EXCEPTION_DATATYPE_MISALIGNMENT, EXCEPTION_ARRAY_BOUNDS_EXCEEDED, EXCEPTION_INT_DIVIDE_BY_ZERO,
    EXCEPTION_INT_OVERFLOW,          EXCEPTION_ILLEGAL_INSTRUCTION,   EXCEPTION_PRIV_INSTRUCTION,
    EXCEPTION_FLT_DENORMAL_OPERAND,  EXCEPTION_FLT_DIVIDE_BY_ZERO,    EXCEPTION_FLT_INEXACT_RESULT,
    EXCEPTION_FLT_INVALID_OPERATION, EXCEPTION_FLT_OVERFLOW,          EXCEPTION_FLT_STACK_CHECK,
    EXCEPTION_FLT_UNDERFLOW,
};

}  // namespace

extern "C" int zv_fault_is_recoverable(const EXCEPTION_RECORD* record) {
    if (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) return 0;
    for (DWORD code : kRecoverable)
        if (record->ExceptionCode == code) return 1;
    return 0;
}

// zv_run_guarded(body, argument): 1 when body returned, 0 when a fault ended it.
//
// Its frame, from ebp down: saved ebp, ebx, esi, edi, then the registration record (next record,
// handler) at ebp - 20, which is where fs:[0] points while body runs.
//
// The handler, called by the system's dispatcher with (record, registration, context, dispatcher
// context): during an unwind, or for an exception it does not take, it answers "continue search"
// (1). Otherwise it unwinds the frames inside its own (RtlUnwind calls their handlers and unlinks
// them; it may change ebx, esi and edi), puts esp and ebp back for the registration it was given
// and continues at the recovery point, which clears the direction flag and the floating-point
// unit (keeping its control word, which is the simulator's) and answers 0.
asm(R"(
    .text
    .globl _zv_run_guarded
    .def _zv_run_guarded; .scl 2; .type 32; .endef
_zv_run_guarded:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl $_zv_fault_handler
    pushl %fs:0
    movl %esp, %fs:0
    pushl 12(%ebp)
    call *8(%ebp)
    addl $4, %esp
    movl $1, %eax
.Lzv_guard_leave:
    popl %fs:0
    addl $4, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
.Lzv_guard_recover:
    cld
    subl $4, %esp
    fnstcw (%esp)
    fninit
    fldcw (%esp)
    addl $4, %esp
    xorl %eax, %eax
    jmp .Lzv_guard_leave

    .def _zv_fault_handler; .scl 3; .type 32; .endef
_zv_fault_handler:
    movl 4(%esp), %eax
    testl $6, 4(%eax)
    jnz .Lzv_fault_pass
    pushl %eax
    call _zv_fault_is_recoverable
    addl $4, %esp
    testl %eax, %eax
    jz .Lzv_fault_pass
    movl 4(%esp), %eax
    movl 8(%esp), %ecx
    pushl %ecx
    pushl $0
    pushl %eax
    pushl $.Lzv_fault_unwound
    pushl %ecx
    call _RtlUnwind@16
.Lzv_fault_unwound:
    popl %ecx
    movl %ecx, %esp
    leal 20(%ecx), %ebp
    jmp .Lzv_guard_recover
.Lzv_fault_pass:
    movl $1, %eax
    ret
)");

namespace platform {

bool RunGuardedCall(GuardedBody body, void* argument) noexcept { return zv_run_guarded(body, argument) != 0; }

}  // namespace platform
