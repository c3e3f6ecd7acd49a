#pragma once
// Components kept in a fixed order by key. A component that leaves leaves a hole (its key stays),
// so the list may change while it is walked: a component that joins behind the walk's position is
// not visited in that walk, one that joins ahead of it is. Holes are swept out when no walk is on.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

struct ListKey {
  uint64_t major = 0, minor = 0;
  bool operator<(const ListKey& o) const { return major != o.major ? major < o.major : minor < o.minor; }
  bool operator==(const ListKey& o) const = default;
};

class ComponentList {
 public:
  struct Entry {
    ListKey key;
    Component* c;
  };

  void add(Component* c, ListKey k) {
    // Components mostly join with the newest keys: past the last entry, no search (nor a walk's
    // cursor to move).
    if (entries_.empty() || entries_.back().key < k) {
      entries_.push_back({k, c});
      ++version_;
      return;
    }
    auto it = lower(k);
    if (it != entries_.end() && it->key == k) {
      if (!it->c) {
        it->c = c;
        --holes_;
        ++version_;
      }
      return;
    }
    const size_t at = static_cast<size_t>(it - entries_.begin());
    entries_.insert(it, {k, c});
    ++version_;
    if (walking_ && at < cursor_) ++cursor_;
  }

  void remove(ListKey k) {
    auto it = lower(k);
    if (it == entries_.end() || !(it->key == k) || !it->c) return;
    it->c = nullptr;
    ++holes_;
    ++version_;
    sweep();
  }


  size_t count() const { return entries_.size() - holes_; }
  // Changes whenever a component joins or leaves.
  uint64_t version() const { return version_; }
  bool empty() const { return count() == 0; }
  // In key order, holes skipped. Only for readers that change nothing meanwhile.
  template <class F>
  void forEach(F&& f) const {
    for (const Entry& e : entries_)
      if (e.c) f(e.c);
  }

  // One walk at a time, in key order, up to (not including) keys from `bound` on.
  class Walk {
   public:
    Walk(ComponentList& l, ListKey bound) : l_(l), bound_(bound) {
      assert(!l.walking_ && "one walk of a list at a time");
      l_.walking_ = true;
      l_.cursor_ = 0;
    }
    ~Walk() {
      l_.walking_ = false;
      l_.sweep();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    Component* next() {
      auto& es = l_.entries_;
      while (l_.cursor_ < es.size()) {
        const Entry& e = es[l_.cursor_];
        if (!(e.key < bound_)) {
          l_.cursor_ = es.size();
          return nullptr;
        }
        ++l_.cursor_;
        if (e.c) return e.c;
      }
      return nullptr;
    }

   private:
    ComponentList& l_;
    ListKey bound_;
  };

 private:
  std::vector<Entry>::iterator lower(ListKey k) {
    return std::lower_bound(entries_.begin(), entries_.end(), k,
                            [](const Entry& e, const ListKey& key) { return e.key < key; });
  }
  // Amortised: a sweep only once holes are at least half the list, so emptying a list is linear.
  void sweep() {
    if (walking_ || holes_ < 16 || holes_ * 2 < entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return e.c == nullptr; });
    holes_ = 0;
  }

  std::vector<Entry> entries_;
  size_t holes_ = 0;
  uint64_t version_ = 0;
  bool walking_ = false;
  size_t cursor_ = 0;  // the walk's next index
};

}  // namespace eng
