#pragma once
// Generational handles: a Ref tests false from the moment its object is destroyed.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

struct ObjectId {
  uint32_t index = 0;
  uint32_t gen = 0;
  bool operator==(const ObjectId&) const = default;
};

// Owned by the Engine; every object and component has one slot.
class SlotTable {
 public:
  ObjectId allocate(void* p) {
    uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[i].ptr = p;
    slots_[i].alive = true;
    return {i, slots_[i].gen};
  }
  // The handle goes dead at once; the slot is reused only after release().
  void kill(ObjectId id) {
    if (valid(id)) slots_[id.index].alive = false;
  }
  void release(ObjectId id) {
    if (id.index < slots_.size() && slots_[id.index].gen == id.gen) {
      ++slots_[id.index].gen;
      slots_[id.index].alive = false;
      slots_[id.index].ptr = nullptr;
      free_.push_back(id.index);
    }
  }
  bool valid(ObjectId id) const {
    return id.index < slots_.size() && slots_[id.index].gen == id.gen && slots_[id.index].alive;
  }
  // Not yet released, dead or alive: the object behind it still exists.
  bool held(ObjectId id) const { return id.index < slots_.size() && slots_[id.index].gen == id.gen; }
  size_t size() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t gen = 1;
    bool alive = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p, const SlotTable* slots, ObjectId id) : ptr_(p), slots_(slots), id_(id) {}
  // Upcast from a Ref of a derived type.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.raw()), slots_(o.slots()), id_(o.id()) {}

  explicit operator bool() const { return ptr_ && slots_ && slots_->valid(id_); }
  T* operator->() const {
    assert(*this && "dereferencing a dead Ref");
    return ptr_;
  }
  T& operator*() const {
    assert(*this && "dereferencing a dead Ref");
    return *ptr_;
  }
  T* get() const { return *this ? ptr_ : nullptr; }
  void reset() { *this = Ref(); }

  T* raw() const { return ptr_; }
  const SlotTable* slots() const { return slots_; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  const SlotTable* slots_ = nullptr;
  ObjectId id_{};
};

}  // namespace eng
