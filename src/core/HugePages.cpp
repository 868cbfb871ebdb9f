#include "core/HugePages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <cstdint>

namespace tavo {

void adviseHugePages(void* data, qsizetype bytes) {
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    if (bytes < qsizetype(4 * HugePage)) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (begin + std::uintptr_t(bytes)) & ~(HugePage - 1);
    // Only advice: when it is refused, the memory simply stays in small pages.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace tavo
