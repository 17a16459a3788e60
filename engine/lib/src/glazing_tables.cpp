// The glazing tables of a run.
#include "enginelib/glazing_tables.h"

#include <sys/mman.h>

namespace enginelib {

void* allocate_zero_pages(std::size_t bytes) {
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap signals failure with MAP_FAILED, which is not null, so compare against that.
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return pages;
}

void release_zero_pages(void* pages, std::size_t bytes) noexcept {
  // munmap needs the mapped length again, so bytes must match the allocation's value.
  if (pages != nullptr) ::munmap(pages, bytes);
}

std::unique_ptr<GlazingTables> make_glazing_tables() { return std::make_unique<GlazingTables>(); }

}  // namespace enginelib
