#pragma once
// An allocator whose value-less construction leaves the element
// default-initialised: a std::vector of plain numbers grown with resize(n)
// gets its new elements uninitialised instead of zeroed, for buffers the
// caller fills right away. resize(n, value) and every other construction
// behave as with std::allocator.
#include <memory>
#include <new>
#include <utility>

template <typename T>
class CDefaultInitAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = CDefaultInitAllocator<U>;
  };

  CDefaultInitAllocator() noexcept = default;
  template <typename U>
  CDefaultInitAllocator(const CDefaultInitAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* place) noexcept(noexcept(::new(static_cast<void*>(place)) U)) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};
