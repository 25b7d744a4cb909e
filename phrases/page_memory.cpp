#include "phrases/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace velmora {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// The mapping of bytes ends at the first page boundary after them: only whole huge pages inside it
// become huge pages, and no memory is spent on rounding up to one.
std::size_t mapped_size(std::size_t bytes) {
  static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* allocate_pages(std::size_t bytes) {
  if (bytes < kHugePage) return std::malloc(bytes == 0 ? 1 : bytes);
  // Mapped with a huge page to spare, then trimmed to start on a huge page boundary.
  const std::size_t size = mapped_size(bytes);
  void* mapped =
      ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (const std::size_t after = kHugePage - (aligned - start))
    ::munmap(reinterpret_cast<void*>(aligned + size), after);
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(block, size, MADV_HUGEPAGE);  // only advice: without it the block works the same, slower
#endif
  return block;
}

void free_pages(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kHugePage)
    std::free(block);
  else
    ::munmap(block, mapped_size(bytes));
}

}  // namespace velmora
