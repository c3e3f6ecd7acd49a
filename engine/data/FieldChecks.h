#pragma once
// Runs a component's own checks (Fields::check) and reports the failed ones under the JSON path
// of the record they were made in.
#include <string>

#include "engine/data/LoadMessages.h"
#include "engine/scene/Fields.h"

namespace eng::data {

class FieldChecks final : public Fields {
 public:
  // path: the component's JSON path; extended while records and lists are visited.
  FieldChecks(const Sink& s, std::string& path) : sink_(s), path_(path) {}
  void check(bool ok, const char* name, const std::string& msg) override;
  void list(const char* n, ListAccess& l, const FieldLimits&) override;
  void record(const char* n, RecordAccess& r, const FieldLimits&) override;

 private:
  size_t enter(const char* n);
  const Sink& sink_;
  std::string& path_;
};

}  // namespace eng::data
