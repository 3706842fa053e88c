#pragma once
// A single-threaded shared cell with a borrow check. Editor objects are reached from
// several host callbacks that can re-enter one another (a parameter query from inside an
// editor operation); an entry point that finds the cell in use skips its work instead of
// blocking or reading a half-updated object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "base/fatal.h"

namespace orvane::base {

/// What a conflicting plain borrow says when the owner names no better fix.
inline constexpr std::string_view REENTERED =
    "RefCell already borrowed: an editor call re-entered itself; use try_borrow_mut";

/// Owns a T and hands out scoped shared (read) or exclusive (write) borrows.
template <class T>
class RefCell {
 public:
  /// Takes ownership of `value`, which must not be null.
  explicit RefCell(std::unique_ptr<T> value) : value_(std::move(value)) {
    if (!value_) fatal("RefCell needs a value");
  }
  RefCell(const RefCell&) = delete;
  RefCell& operator=(const RefCell&) = delete;

  /// A read borrow; several may coexist, none with a write borrow.
  class Ref {
   public:
    explicit Ref(RefCell& cell) : cell_(&cell) { ++cell_->readers_; }
    Ref(Ref&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    Ref(const Ref&) = delete;
    ~Ref() {
      if (cell_ != nullptr) --cell_->readers_;
    }
    const T& operator*() const { return *cell_->value_; }
    const T* operator->() const { return cell_->value_.get(); }

   private:
    RefCell* cell_;
  };

  /// The one write borrow.
  class RefMut {
   public:
    explicit RefMut(RefCell& cell) : cell_(&cell) { cell_->writing_ = true; }
    RefMut(RefMut&& other) noexcept : cell_(std::exchange(other.cell_, nullptr)) {}
    RefMut(const RefMut&) = delete;
    ~RefMut() {
      if (cell_ != nullptr) cell_->writing_ = false;
    }
    T& operator*() const { return *cell_->value_; }
    T* operator->() const { return cell_->value_.get(); }

   private:
    RefCell* cell_;
  };

  /// A read borrow, or nothing while the cell is being written.
  std::optional<Ref> try_borrow() {
    if (writing_) return std::nullopt;
    return Ref(*this);
  }
  /// The write borrow, or nothing while the cell is borrowed at all.
  std::optional<RefMut> try_borrow_mut() {
    if (writing_ || readers_ > 0) return std::nullopt;
    return RefMut(*this);
  }
  /// A read borrow that must succeed; `conflict` names the fix when it cannot.
  Ref borrow(std::string_view conflict = REENTERED) {
    if (writing_) fatal(conflict);
    return Ref(*this);
  }
  /// A write borrow that must succeed; `conflict` names the fix when it cannot.
  RefMut borrow_mut(std::string_view conflict = REENTERED) {
    if (writing_ || readers_ > 0) fatal(conflict);
    return RefMut(*this);
  }

 private:
  std::unique_ptr<T> value_;
  uint32_t readers_ = 0;
  bool writing_ = false;
};

}  // namespace orvane::base
