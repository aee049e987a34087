// A hint that a large block will be written through soon: natively the
// system may back it with huge pages, so that its first touch costs one
// fault per 2 MiB rather than per 4 KiB page. Windows needs a privilege for
// large pages; there it does nothing.
#pragma once
#include <cstddef>

#ifdef _WIN32
inline void AdviseLargePages(void*, std::size_t) {}
#else
void AdviseLargePages(void* block, std::size_t bytes);
#endif
