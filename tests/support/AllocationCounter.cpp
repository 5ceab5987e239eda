#include "tests/support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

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

} // namespace

#ifdef ZARN_SANITIZER_ALLOCATOR

// Exported by every sanitizer runtime (declared here: g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t) {
    ++t_allocations;
}
void OnFree(const volatile void*) {
    ++t_frees;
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
    ++t_allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    ++t_allocations;
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    ++t_allocations;
    if (p != nullptr) {
        ++t_frees;
    }
    return __libc_realloc(p, size);
}

void free(void* p) {
    if (p != nullptr) {
        ++t_frees;
    }
    __libc_free(p);
}

void* memalign(std::size_t align, std::size_t size) {
    ++t_allocations;
    return __libc_memalign(align, size);
}

void* aligned_alloc(std::size_t align, std::size_t size) {
    ++t_allocations;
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
    ++t_allocations;
    *out = p;
    return 0;
}

} // extern "C"

#endif

namespace TestSupport {

AllocationScope::AllocationScope() : allocationsAtStart_(t_allocations), freesAtStart_(t_frees) {}

AllocationScope::~AllocationScope() = default;

long AllocationScope::Allocations() const {
    return t_allocations - allocationsAtStart_;
}

long AllocationScope::Frees() const {
    return t_frees - freesAtStart_;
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
