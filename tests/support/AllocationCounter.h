// Counts heap allocations of the calling thread: operator new and the C allocator (malloc,
// calloc, realloc, aligned allocations), so that what SDL, FreeType or SQLite allocate counts as
// well. Link a test executable with zarn_test_alloc to use it.
//
//   TestSupport::AllocationScope scope;
//   for (int i = 0; i < 600; ++i) world.Step();
//   EXPECT_EQ(scope.Allocations(), 0);
//
// In a sanitizer build the counter listens to the sanitizer's allocator hooks; otherwise it
// replaces the allocation functions of the executable. Other threads are never counted.
#pragma once

namespace TestSupport {

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Allocations and frees of this thread since the scope began (an inner scope counts into
    // its outer ones as well).
    long Allocations() const;
    long Frees() const;

    // With ZARN_ALLOC_BACKTRACE set in the environment, the scope keeps the call stack of the
    // first allocation after it began (the latest scope of the thread wins); this prints it to
    // standard error, unresolved frames included (addr2line / c++filt read them).
    void PrintFirstAllocation() const;

private:
    long allocationsAtStart_;
    long freesAtStart_;
};

// True when the counter sees allocations in this build (it always should; a test of the
// counter itself checks it).
bool AllocationCountingWorks();

} // namespace TestSupport
