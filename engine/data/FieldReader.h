#pragma once
// Reads one component's fields from its JSON object through the component's fields() visitor:
// values, limits, lists, records and references, each problem reported with its JSON path.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonTree.h"
#include "engine/data/LoadMessages.h"
#include "engine/data/ObjectPaths.h"
#include "engine/scene/Component.h"

namespace eng::data {

class FieldReader final : public Fields {
 public:
  FieldReader(const ObjectPaths& paths, const JsonTree& t, const Sink& s) : paths_(paths), tree_(t), sink_(s) {}

  // path: the component's own JSON path ("objects/3/components/1").
  void read(Component& c, const JsonTree::Node& data, std::string_view path);

  void value(const char* n, int& v, const FieldLimits& lim) override;
  void value(const char* n, float& v, const FieldLimits& lim) override;
  void value(const char* n, bool& v, const FieldLimits& lim) override;
  void value(const char* n, std::string& v, const FieldLimits& lim) override;
  void value(const char* n, glm::vec2& v, const FieldLimits& lim) override { vec(n, &v.x, 2, lim); }
  void value(const char* n, glm::vec3& v, const FieldLimits& lim) override { vec(n, &v.x, 3, lim); }
  void value(const char* n, glm::vec4& v, const FieldLimits& lim) override;
  void object(const char* n, Ref<GameObject>& r, const FieldLimits& lim) override;
  void component(const char* n, ComponentRefAccess& a, const FieldLimits& lim) override;
  void list(const char* n, ListAccess& l, const FieldLimits& lim) override;
  void record(const char* n, RecordAccess& r, const FieldLimits& lim) override;

 private:
  using Node = JsonTree::Node;
  struct Ctx {
    const Node* data;
    size_t matched;  // members a field has taken
  };

  template <class F>
  void readRecord(const Node& data, const char* owner, F&& visit, bool isComponent);
  template <class Read>
  void scalar(const char* n, const FieldLimits& lim, double& value, Read&& read);
  void vec(const char* n, float* v, size_t count, const FieldLimits& lim);

  const Node* find(const char* n);
  std::string here(std::string_view n) const;
  size_t enter(const char* n);
  const FieldLimits& limits(const char* n, const FieldLimits& lim) const { return *n ? lim : elemLim_; }
  void missing(const char* n, const FieldLimits& lim);
  void wrong(const char* n, const std::string& expected);
  void inRange(const char* n, int index, double v, const FieldLimits& l);
  // The object a reference field names. present: the field holds null or a reference, so the
  // Ref is to be overwritten (with null when nothing resolves).
  GameObject* target(const char* n, const FieldLimits& lim, std::string& text, bool& present);

  const ObjectPaths& paths_;
  const JsonTree& tree_;
  const Sink& sink_;
  std::vector<Ctx> ctx_;
  const Node* elem_ = nullptr;  // the list element being read, as the field named ""
  FieldLimits elemLim_;
  std::string path_;  // of the record or list element being read
};

}  // namespace eng::data
