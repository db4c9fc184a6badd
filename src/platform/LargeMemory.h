#pragma once

#include <QtGlobal>

// Memory for texts of many megabytes (a page of tens of megabytes opened in the editor).
namespace LargeMemory {

// Asks the kernel to back the whole 2 MB blocks inside [data, data + bytes) with huge pages
// where it can, before the memory is first written: tens of megabytes are then mapped in tens
// of steps, not thousands. Only a hint: smaller blocks, or a kernel without huge pages, are
// left as they are.
void preferHugePages(void* data, qsizetype bytes);

} // namespace LargeMemory
