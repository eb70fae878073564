// An ordered list of callbacks that may be added to or removed from while it is being
// called: a listener added during a call waits for the next one, a listener removed during
// a call is not called if it had not been reached yet.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = int;

  Id Add(Callback callback) {
    auto entry = std::make_unique<Entry>();
    entry->id = ++lastId_;
    entry->callback = std::move(callback);
    entries_.push_back(std::move(entry));
    return lastId_;
  }

  void Remove(Id id) {
    for (auto& entry : entries_) {
      if (entry->id == id && entry->alive) {
        entry->alive = false;
        removed_ = true;
      }
    }
    if (depth_ == 0) Compact();
  }

  void Call(Args... args) {
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = entries_[i].get();  // entries live on the heap: growth does not move them
      if (entry->alive) entry->callback(args...);
    }
    if (--depth_ == 0) Compact();
  }

  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->alive ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    Id id = 0;
    bool alive = true;
    Callback callback;
  };

  void Compact() {
    if (!removed_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    removed_ = false;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  Id lastId_ = 0;
  int depth_ = 0;
  bool removed_ = false;
};

}  // namespace engine
