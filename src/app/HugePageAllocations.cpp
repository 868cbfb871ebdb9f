// The program's operator new. The editor control keeps a document in one std::vector that
// it sizes (and fills with zeros) before a file's text goes in; for a large file those first
// touches of fresh memory cost more than the copying. Large blocks are therefore advised to
// use huge pages before anyone writes to them. Everything else is the standard behaviour:
// memory from malloc (so the standard operator delete frees it), the new-handler on failure.
#include "core/HugePages.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t LargeBlock = std::size_t(8) << 20;

void* allocate(std::size_t size) {
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) {
            if (size >= LargeBlock) tavo::adviseHugePages(p, qsizetype(size));
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}
