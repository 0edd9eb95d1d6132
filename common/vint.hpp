// The vector of 32-bit values numbered from 1 that the tour-length and the
// square-pairs programs load their files into.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace comune {

// An allocator that leaves an element it is given no value for as it finds
// it: a vector sized for values that are about to be written then skips
// writing zeros over all of them first.
template <class T>
struct SenzaZeri : std::allocator<T> {
  SenzaZeri() = default;
  template <class U>
  explicit SenzaZeri(const SenzaZeri<U>& /*altro*/) noexcept {}

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

// A vector of 32-bit values numbered from 1: value k sits at index k and
// element 0 is never a value, so a vector of n values holds n + 1 elements.
class vint {
 public:
  vint() = default;
  // n values, all zero.
  explicit vint(std::size_t n) : v_(n + 1, 0) {}

  // n values left unset, for a caller that writes every one of them.
  static vint DaScrivere(std::size_t n) {
    vint v;
    v.v_.resize(n + 1);
    return v;
  }

  std::int32_t& operator[](std::size_t k) { return v_[k]; }
  std::int32_t operator[](std::size_t k) const { return v_[k]; }

  // The number of values, element 0 excluded.
  [[nodiscard]] std::size_t size() const { return v_.empty() ? 0 : v_.size() - 1; }
  [[nodiscard]] bool empty() const { return size() == 0; }
  void push_back(std::int32_t valore) {
    if (v_.empty()) v_.push_back(0);
    v_.push_back(valore);
  }
  void reserve(std::size_t n) { v_.reserve(n + 1); }
  // Keeps the first n values; the storage stays as it is.
  void Accorcia(std::size_t n) {
    if (n < size()) v_.resize(n + 1);
  }

  // The values 1..n, in order.
  [[nodiscard]] std::span<std::int32_t> values() {
    return v_.empty() ? std::span<std::int32_t>() : std::span(v_).subspan(1);
  }
  [[nodiscard]] std::span<const std::int32_t> values() const {
    return v_.empty() ? std::span<const std::int32_t>() : std::span(v_).subspan(1);
  }

  friend bool operator==(const vint& a, const vint& b) { return std::ranges::equal(a.values(), b.values()); }

 private:
  using Valori = std::vector<std::int32_t, SenzaZeri<std::int32_t>>;
  // Empty until the first value, so that an empty vector allocates nothing.
  Valori v_;
};

}  // namespace comune
