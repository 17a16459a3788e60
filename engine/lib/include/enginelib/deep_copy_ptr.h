// Owning pointers for the parts a model keeps on the heap, so that the
// model stays copyable. DeepCopyPtr copies what it points to (copy-assigning
// into a DeepCopyPtr that holds a part copy-assigns the part, so the target
// keeps its capacity); UncopiedPtr is for a part too large to copy: a copy
// holds none, and its owner makes or lends one.
#pragma once

#include <memory>
#include <utility>

namespace enginelib {

namespace detail {

// What both pointers share: a unique_ptr's access, and swap to lend a part
// to the model and take it back.
template <typename T>
class OwningPtr {
 public:
  T* get() const { return p_.get(); }
  T& operator*() const { return *p_; }
  T* operator->() const { return p_.get(); }
  explicit operator bool() const { return static_cast<bool>(p_); }
  void reset() { p_.reset(); }
  void swap(std::unique_ptr<T>& other) noexcept { p_.swap(other); }

 protected:
  OwningPtr() = default;
  explicit OwningPtr(std::unique_ptr<T> p) : p_(std::move(p)) {}
  std::unique_ptr<T> p_;
};

}  // namespace detail

template <typename T>
class DeepCopyPtr : public detail::OwningPtr<T> {
  using Base = detail::OwningPtr<T>;
  using Base::p_;

 public:
  DeepCopyPtr() = default;
  DeepCopyPtr(std::unique_ptr<T> p) : Base(std::move(p)) {}  // NOLINT: stands in for a unique_ptr
  DeepCopyPtr(const DeepCopyPtr& o) : Base(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  DeepCopyPtr(DeepCopyPtr&&) noexcept = default;
  DeepCopyPtr& operator=(const DeepCopyPtr& o) {
    if (this == &o) return *this;
    if (!o.p_) {
      p_.reset();
    } else if (p_) {
      *p_ = *o.p_;
    } else {
      p_ = std::make_unique<T>(*o.p_);
    }
    return *this;
  }
  DeepCopyPtr& operator=(DeepCopyPtr&&) noexcept = default;
};

template <typename T>
class UncopiedPtr : public detail::OwningPtr<T> {
  using Base = detail::OwningPtr<T>;
  using Base::p_;

 public:
  UncopiedPtr() = default;
  UncopiedPtr(std::unique_ptr<T> p) : Base(std::move(p)) {}  // NOLINT: stands in for a unique_ptr
  UncopiedPtr(const UncopiedPtr&) : Base() {}
  UncopiedPtr(UncopiedPtr&&) noexcept = default;
  UncopiedPtr& operator=(const UncopiedPtr& o) {
    if (this != &o) p_.reset();
    return *this;
  }
  UncopiedPtr& operator=(UncopiedPtr&&) noexcept = default;
};

}  // namespace enginelib
