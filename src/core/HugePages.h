// Large buffers filled right after they are allocated (a file read, the decoded text) pay
// for one page fault per 4 KB on first touch, which on virtual machines costs more than the
// copying itself. Asking for huge pages cuts those faults by a factor of 512.
#pragma once

#include <QtGlobal>

namespace tavo {

// Advises the kernel to back the whole pages inside [data, data + bytes) with huge pages.
// Call it before the memory is first written; it does nothing for small buffers and where
// the system has no such advice.
void adviseHugePages(void* data, qsizetype bytes);

} // namespace tavo
