#include "tests/support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZARN_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZARN_SANITIZER_ALLOCATOR 1
#endif

namespace {

// Per-thread counts. Plain integers in thread-local storage of the executable: reading them
// never allocates, so they are safe inside the allocator.
thread_local long t_allocations = 0;
thread_local long t_frees = 0;

// The call stack of the first allocation after a scope began, when ZARN_ALLOC_BACKTRACE is set:
// fixed storage, and a guard because the unwinder may allocate the first time it runs.
constexpr int kTraceDepth = 48;
thread_local void* t_trace[kTraceDepth];
thread_local int t_traceDepth = 0;
thread_local bool t_traceWanted = false;
thread_local bool t_inTrace = false;

// What the unwinder allocates or frees for itself is not the caller's.
void Counted() {
    if (t_inTrace) {
        return;
    }
    ++t_allocations;
    if (t_traceWanted) {
        t_inTrace = true;
        t_traceWanted = false;
        t_traceDepth = backtrace(t_trace, kTraceDepth);
        t_inTrace = false;
    }
}

bool TracingRequested() {
    static const bool requested = [] {
        const char* v = std::getenv("ZARN_ALLOC_BACKTRACE");
        if (v == nullptr || *v == '\0') {
            return false;
        }
        void* warm[2];
        t_inTrace = true;
        backtrace(warm, 2); // loads the unwinder now, not inside a counted frame
        t_inTrace = false;
        return true;
    }();
    return requested;
}

} // namespace

#ifdef ZARN_SANITIZER_ALLOCATOR

// Exported by every sanitizer runtime (declared here: g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t) {
    Counted();
}
void OnFree(const volatile void*) {
    if (!t_inTrace) {
        ++t_frees;
    }
}

// The sanitizer runtime calls the hooks for every allocation, operator new included.
const int g_hooksInstalled = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);

} // namespace

#else

// glibc's own allocator, under the names it exports for exactly this purpose.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}

// The executable's allocation functions replace the C library's; libstdc++'s operator new and
// delete call these, so C++ allocations are counted too.
extern "C" {

void* malloc(std::size_t size) {
    Counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    Counted();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    Counted();
    if (p != nullptr && !t_inTrace) {
        ++t_frees;
    }
    return __libc_realloc(p, size);
}

void free(void* p) {
    if (p != nullptr && !t_inTrace) {
        ++t_frees;
    }
    __libc_free(p);
}

void* memalign(std::size_t align, std::size_t size) {
    Counted();
    return __libc_memalign(align, size);
}

void* aligned_alloc(std::size_t align, std::size_t size) {
    Counted();
    return __libc_memalign(align, size);
}

int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) {
        return 22; // EINVAL
    }
    void* p = __libc_memalign(align, size);
    if (p == nullptr && size != 0) {
        return 12; // ENOMEM
    }
    Counted();
    *out = p;
    return 0;
}

} // extern "C"

#endif

namespace TestSupport {

AllocationScope::AllocationScope() : allocationsAtStart_(t_allocations), freesAtStart_(t_frees) {
    if (TracingRequested()) {
        t_traceDepth = 0;
        t_traceWanted = true;
    }
}

AllocationScope::~AllocationScope() = default;

long AllocationScope::Allocations() const {
    return t_allocations - allocationsAtStart_;
}

long AllocationScope::Frees() const {
    return t_frees - freesAtStart_;
}

void AllocationScope::PrintFirstAllocation() const {
    if (Allocations() == 0 || t_traceDepth == 0) {
        return;
    }
    static const char kHead[] = "first allocation of the scope:\n";
    [[maybe_unused]] const auto written = write(2, kHead, sizeof(kHead) - 1);
    backtrace_symbols_fd(t_trace, t_traceDepth, 2); // writes without allocating
}

bool AllocationCountingWorks() {
    const long before = t_allocations;
    void* volatile c = std::malloc(24);
    std::free(c);
    int* volatile n = new int(3);
    delete n;
    return t_allocations - before == 2;
}

} // namespace TestSupport
