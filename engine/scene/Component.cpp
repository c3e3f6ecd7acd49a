/*
 * Allocates components behind a small header that names their pool, and passes a component's other
 * requests on to its scene. Copies made with a pool take their block from it, plain new uses the
 * heap, and operator delete reads the header to send either back the right way. Timers, routines
 * and named calls need an attached component, while the enabled and dormant flags can be set
 * before that.
 */
#include "engine/scene/Component.h"

#include <cassert>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOCKHOP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DOCKHOP_ASAN 1
#endif
#ifdef DOCKHOP_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include "engine/scene/Scene.h"

namespace eng {

namespace {
struct BlockHeader {
  ComponentPool* pool;
};
static_assert(sizeof(BlockHeader) <= ComponentPool::kHeader);
// kHeader is the largest fundamental alignment, so the object placed right behind the header stays
// aligned too.
BlockHeader& headerOf(void* object) {
  return *reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(object) - ComponentPool::kHeader);
}
}  // namespace

void* ComponentPool::take(std::size_t n) {
  // Rounds up to 16-byte classes: 40 bytes give class 3, a 48-byte body. Class 64 and up, anything
  // over 1008 bytes, is not pooled.
  const std::size_t c = (n + kGrain - 1) / kGrain;
  void* block;
  if (c < kClasses && !free_[c].empty()) {
    block = free_[c].back();
    free_[c].pop_back();
#ifdef DOCKHOP_ASAN
    // Must come before the header is written below, since the header lies in the poisoned range.
    ASAN_UNPOISON_MEMORY_REGION(block, kHeader + c * kGrain);
#endif
  } else {
    block = ::operator new(kHeader + c * kGrain);
  }
  void* object = static_cast<unsigned char*>(block) + kHeader;
  headerOf(object).pool = c < kClasses ? this : nullptr;
  return object;
}

void ComponentPool::give(void* object, std::size_t n) {
  const std::size_t c = (n + kGrain - 1) / kGrain;
  void* block = static_cast<unsigned char*>(object) - kHeader;
  // Once 512 spares of a class are waiting, further blocks go back to the heap.
  if (c < kClasses && free_[c].size() < kKeep) {
    free_[c].push_back(block);
#ifdef DOCKHOP_ASAN
    // A spare block is freed memory to the sanitizer: a component used after it went is caught.
    ASAN_POISON_MEMORY_REGION(block, kHeader + c * kGrain);
#endif
  } else
    ::operator delete(block);
}

ComponentPool::~ComponentPool() {
  for (size_t c = 0; c < kClasses; ++c)
    for (void* block : free_[c]) {
#ifdef DOCKHOP_ASAN
      ASAN_UNPOISON_MEMORY_REGION(block, kHeader + c * kGrain);
#endif
      ::operator delete(block);
    }
}

void* Component::operator new(std::size_t n) {
  void* object = static_cast<unsigned char*>(::operator new(ComponentPool::kHeader + n)) + ComponentPool::kHeader;
  headerOf(object).pool = nullptr;
  return object;
}

// The virtual destructor makes n the full type's size, so give() works out the same class as
// take() did. The header lies outside the object and so outlasts its destructor.
void Component::operator delete(void* p, std::size_t n) noexcept {
  if (!p) return;
  if (ComponentPool* pool = headerOf(p).pool)
    pool->give(p, n);
  else
    ::operator delete(static_cast<unsigned char*>(p) - ComponentPool::kHeader);
}

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }
// Without an object there is no scene to tell, so only the flag is stored; a copy carries it over,
// unlike dormant_.
void Component::setEnabled(bool e) {
  if (object_)
    object_->scene().setComponentEnabled(*this, e);
  else
    enabled_ = e;
}
void Component::layoutChanged() const {
  if (object_) object_->scene().layoutChanged();
}
void Component::setDormant(bool d) {
  if (object_)
    object_->scene().setDormant(*this, d);
  else
    dormant_ = d;
}
void Component::layoutMoved() const {
  if (!object_) return;
  // An object no layout has walked yet may be anywhere: it takes the whole layout.
  if (object_->transform.inLayout())
    object_->scene().layoutMoved(object_->transform);
  else
    object_->scene().layoutChanged();
}
void Component::Invoke(const std::string& m, double delay) { scene().invoke(*this, m, delay, -1); }
void Component::InvokeRepeating(const std::string& m, double first, double rate) {
  scene().invoke(*this, m, first, rate);
}
void Component::CancelInvoke(const std::string& m) { scene().cancelInvoke(*this, &m); }
void Component::CancelInvoke() { scene().cancelInvoke(*this, nullptr); }
bool Component::IsInvoking(const std::string& m) const { return scene().isInvoking(*this, m); }
bool Component::Call(const std::string& m, const MethodArg& arg) {
  const MethodEntry* e = scene().methodsOf(*this).find(m);
  if (!e) return false;
  // A plain call is preferred to a routine. A routine is not given arg, and true then means
  // started, not finished.
  if (e->call)
    e->call(*this, arg);
  else
    scene().startRoutine(*this, e->routine(*this), m);
  return true;
}
void Component::StartCoroutine(const std::string& name) {
  const MethodEntry* e = scene().methodsOf(*this).find(name);
  assert(e && e->routine && "no routine of that name");
  // With asserts compiled out, an unknown name starts nothing.
  if (e && e->routine) scene().startRoutine(*this, e->routine(*this), name);
}
void Component::StartCoroutine(Routine r, const std::string& name) { scene().startRoutine(*this, std::move(r), name); }
void Component::StopCoroutine(const std::string& name) { scene().stopRoutines(*this, &name); }
void Component::StopAllCoroutines() { scene().stopRoutines(*this, nullptr); }

}  // namespace eng
