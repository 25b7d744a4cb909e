// Memory for the loader's large blocks, in huge pages where the system gives them: each fresh page costs
// a fault, and a file of 50 MB faulted in 4 KiB pages takes longer than counting its lines.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace velmora {

// A block of at least bytes bytes, or nullptr when memory runs out; free it with free_pages.
void* allocate_pages(std::size_t bytes);
void free_pages(void* block, std::size_t bytes);

template <class T>
struct PageAllocator {
  using value_type = T;
  PageAllocator() = default;
  template <class U>
  PageAllocator(const PageAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* block = allocate_pages(n * sizeof(T))) return static_cast<T*>(block);
    throw std::bad_alloc();
  }
  void deallocate(T* block, std::size_t n) { free_pages(block, n * sizeof(T)); }
  friend bool operator==(const PageAllocator&, const PageAllocator&) { return true; }
};

// A vector that may grow to millions of elements.
template <class T>
using LargeVector = std::vector<T, PageAllocator<T>>;

}  // namespace velmora
