/*
 * Walks a component's fields while growing and shrinking one path, so that a failed check is
 * reported at the record or list element it was made in.
 */
#include "engine/data/FieldChecks.h"

namespace eng::data {

void FieldChecks::check(bool ok, const char* name, const std::string& msg) {
  // An empty name means the check concerns the whole record.
  if (!ok) sink_.add(*name ? path_ + "/" + name : path_, msg);
}

void FieldChecks::list(const char* n, ListAccess& l, const FieldLimits&) {
  const size_t keep = enter(n);
  for (size_t i = 0; i < l.size(); ++i) {
    const size_t k = path_.size();
    appendIndex(path_, i);
    l.element(i, *this);
    path_.resize(k);
  }
  path_.resize(keep);
}

void FieldChecks::record(const char* n, RecordAccess& r, const FieldLimits&) {
  const size_t keep = enter(n);
  r.visit(*this);
  path_.resize(keep);
}

// Returns the old length; the caller must resize path_ back to it, or later messages would carry
// the extra part.
size_t FieldChecks::enter(const char* n) {
  const size_t k = path_.size();
  if (*n) {
    path_ += '/';
    path_ += n;
  }
  return k;
}

}  // namespace eng::data
