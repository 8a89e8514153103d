/*
 * Trims the heap through glibc; with another C library it does nothing.
 */
#include "toolkit/platform/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace toolkit {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace toolkit
