// LiveList: the components a module serves (cameras, renderers, interface graphics), added
// when they go live and removed when they stop. A walk tolerates removals during it (the
// removed are skipped) and additions (they wait for the next walk).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class LiveList {
 public:
  void Add(T& item) { items_.push_back(&item); }
  void Remove(T& item) {
    auto it = std::find(items_.begin(), items_.end(), &item);
    if (it == items_.end()) return;
    *it = nullptr;
    holes_ = true;
    Compact();
  }

  template <class F>
  void ForEach(F&& visit) {
    ++depth_;
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (T* item = items_[i]) visit(*item);
    }
    --depth_;
    Compact();
  }
  template <class F>
  void ForEach(F&& visit) const {
    for (T* item : items_) {
      if (item) visit(*item);
    }
  }

 private:
  void Compact() {
    if (!holes_ || depth_ > 0) return;
    std::erase(items_, nullptr);
    holes_ = false;
  }

  std::vector<T*> items_;
  int depth_ = 0;
  bool holes_ = false;
};

}  // namespace engine
