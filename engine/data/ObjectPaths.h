#pragma once
// The objects a scene file creates, by path, for references: "@Dock/JumpArea" names a scene
// object, "#Ship" or "#Ship/Deck" a template object. Siblings may share a name; a reference
// through such a shared path is refused as ambiguous.
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {
class GameObject;
}

namespace eng::data {

class ObjectPaths {
 public:
  // Returns how many objects now have that path.
  int add(const std::string& path, GameObject& o, bool isTemplate);
  // The object ref names; null, with error set, when it names nothing or more than one.
  GameObject* resolve(std::string_view ref, std::string& error) const;

 private:
  struct Entry {
    GameObject* obj = nullptr;
    int count = 0;
  };
  std::unordered_map<std::string, Entry> objects_;
  std::unordered_map<std::string, Entry> templates_;
};

}  // namespace eng::data
