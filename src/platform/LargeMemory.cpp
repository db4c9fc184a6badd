/*
 * Hints the kernel to use huge pages for the whole 2 MB blocks of a buffer, through madvise where
 * that flag exists.
 */
#include "LargeMemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace LargeMemory {

void preferHugePages(void* data, qsizetype bytes) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    // begin rounds up and end rounds down to 2 MB: data at 1 MB with 5 MB of bytes gives 2 MB to 6
    // MB, so 4 MB are advised.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end =
        (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(bytes)) & ~(kHuge - 1);
    if (bytes > 0 && end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace LargeMemory
