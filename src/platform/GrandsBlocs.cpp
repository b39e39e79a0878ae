#include "platform/GrandsBlocs.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace orv::platform {

namespace {
constexpr std::size_t kPageEnorme = std::size_t(2) << 20;  // in bytes, x86-64 and arm64
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16);
// In bytes. Below, the ordinary allocator, which reuses freed blocks whose pages are
// already mapped; from glibc's largest mmap threshold up, every block is a fresh mapping.
constexpr std::size_t kSeuil = std::size_t(32) << 20;

std::size_t TailleAlignee(std::size_t n) {
    return (n + kPageEnorme - 1) / kPageEnorme * kPageEnorme;
}
}  // namespace

void* AllouerBloc(std::size_t n) {
    if (n < kSeuil) return ::operator new(n);
    const std::size_t taille = TailleAlignee(n);
    void* p = std::aligned_alloc(kPageEnorme, taille);
    if (!p) throw std::bad_alloc();
    // Only advice: a system without huge pages answers an error and the block stays as it is.
    ::madvise(p, taille, MADV_HUGEPAGE);
    return p;
}

void LibererBloc(void* p, std::size_t n) noexcept {
    if (n < kSeuil)
        ::operator delete(p);
    else
        std::free(p);
}

}  // namespace orv::platform
