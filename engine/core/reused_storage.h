// Storage for the work lists a frame builds and drops (the objects a destroy takes with it,
// the colliders a removed body leaves behind), kept between uses so that steady play makes
// no heap allocation for them. A use borrows the kept vector, empty but with its capacity,
// and gives it back when the lease ends. A use nested inside another (a destroy hook that
// destroys more) borrows a vector of its own, so the outer use's items are never disturbed.
#pragma once

#include <utility>
#include <vector>

namespace engine {

template <class T>
class ReusedStorage {
 public:
  class Lease {
   public:
    explicit Lease(ReusedStorage& owner) : owner_(owner), items_(std::exchange(owner.kept_, {})) { items_.clear(); }
    ~Lease() {
      if (items_.capacity() > owner_.kept_.capacity()) owner_.kept_ = std::move(items_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }

   private:
    ReusedStorage& owner_;
    std::vector<T> items_;
  };

  Lease Borrow() { return Lease(*this); }

 private:
  std::vector<T> kept_;
};

}  // namespace engine
