// Memory for large byte buffers (a whole base file read into memory, the image of a base
// being written). Such a buffer is touched once, page after page: backed by 4 KiB pages
// it takes one page fault per page, which costs more than reading the file. Blocks of
// 32 MiB and more are aligned for transparent huge pages and asked to use them, where
// the system allows; smaller ones come from the ordinary allocator.
#pragma once

#include <cstddef>
#include <functional>

namespace orv::platform {

// n bytes, uninitialised, aligned on 16 bytes at least; raises std::bad_alloc when there
// is no memory.
void* AllouerBloc(std::size_t n);
// A block AllouerBloc gave for the same n.
void LibererBloc(void* p, std::size_t n) noexcept;
// Has the pages of a block AllouerBloc gave for the same n made ready on a thread of
// their own, from its start, while the caller goes on filling it: the kernel clears a
// fresh page on its first touch, and that time is then spent there. Only where the
// block is a fresh mapping (from 32 MiB) and the system can; nothing else changes,
// and LibererBloc stops it first. Nothing is prepared before a thread starter is given.
void PreparerBlocEnFond(void* p, std::size_t n);

// What runs the preparations, given from above (this layer starts no thread): it hands
// ATravail to another thread, to run there maybe later, and answers a call that waits
// until the work ends, or takes it back when it has not begun (answering false: it then
// never runs). A preparation is only a gain: one never begun costs nothing.
using TLanceurPreparations = std::function<std::function<bool()>(std::function<void()> ATravail)>;
void DefinirLanceurPreparations(TLanceurPreparations ALanceur);

// The allocator of standard containers of large buffers.
template <class T>
struct TAllocateurGrandsBlocs {
    using value_type = T;
    TAllocateurGrandsBlocs() = default;
    template <class U>
    TAllocateurGrandsBlocs(const TAllocateurGrandsBlocs<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllouerBloc(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { LibererBloc(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TAllocateurGrandsBlocs<U>&) const noexcept {
        return true;
    }
};

}  // namespace orv::platform
