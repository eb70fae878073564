// An ordered list of callbacks that may be added to or removed from while it is being
// called: a listener added during a call waits for the next one, a listener removed during
// a call is not called if it had not been reached yet.
//
// The first INLINE listeners live inside the list itself, so a short list (a button's, a
// label's variable's) takes a listener without the heap: a panel shown for the first time
// in the middle of play wires its buttons and labels without allocating. Callbacks that
// capture no more than a pointer or two fit in the std::function itself.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = int;
  static constexpr std::size_t INLINE = 4;

  ListenerList() = default;
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  ListenerList(ListenerList&&) = default;
  ListenerList& operator=(ListenerList&&) = default;

  Id Add(Callback callback) {
    Entry* entry = nullptr;
    if (count_ < INLINE) {
      entry = &inline_[count_];
    } else {
      // On the heap, so that the list's growth during a call does not move the one called.
      entry = overflow_.emplace_back(std::make_unique<Entry>()).get();
    }
    ++count_;
    entry->id = ++lastId_;
    entry->alive = true;
    entry->callback = std::move(callback);
    return lastId_;
  }

  void Remove(Id id) {
    for (std::size_t i = 0; i < count_; ++i) {
      Entry& entry = At(i);
      if (entry.id == id && entry.alive) {
        entry.alive = false;
        removed_ = true;
      }
    }
    if (depth_ == 0) Compact();
  }

  void Call(Args... args) {
    ++depth_;
    const std::size_t count = count_;
    for (std::size_t i = 0; i < count; ++i) {
      Entry& entry = At(i);  // neither kind of entry moves while the list is being called
      if (entry.alive) entry.callback(args...);
    }
    if (--depth_ == 0) Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < count_; ++i) n += At(i).alive ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Id id = 0;
    bool alive = false;
    Callback callback;
  };

  Entry& At(std::size_t i) { return i < INLINE ? inline_[i] : *overflow_[i - INLINE]; }
  const Entry& At(std::size_t i) const { return i < INLINE ? inline_[i] : *overflow_[i - INLINE]; }

  // The live entries move up, in their order, over the removed ones; only between calls.
  void Compact() {
    if (!removed_) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      Entry& entry = At(i);
      if (!entry.alive) continue;
      if (kept != i) {
        Entry& to = At(kept);
        to.id = entry.id;
        to.alive = true;
        to.callback = std::move(entry.callback);
        entry.alive = false;
      }
      ++kept;
    }
    // What a removed callback holds goes now, as it would with its entry.
    for (std::size_t i = kept; i < std::min(count_, INLINE); ++i) inline_[i].callback = nullptr;
    overflow_.resize(kept > INLINE ? kept - INLINE : 0);
    count_ = kept;
    removed_ = false;
  }

  std::array<Entry, INLINE> inline_;
  std::vector<std::unique_ptr<Entry>> overflow_;
  std::size_t count_ = 0;
  Id lastId_ = 0;
  int depth_ = 0;
  bool removed_ = false;
};

}  // namespace engine
