#include "engine/data/SceneLoader.h"

#include "engine/data/SceneBuilder.h"

namespace eng {

LoadResult loadScene(Scene& scene, const ComponentRegistry& types, const SceneData& data) {
  LoadResult res;
  // Built straight into the scene, unwoken; if anything is wrong it all goes again before
  // anyone has seen it.
  scene.beginLoad();
  data::SceneBuilder build(scene, types, data.tree, data::Sink{&data.label, &res.errors});
  build.run();
  if (!res.ok()) {
    scene.abortLoad();
    return res;
  }
  scene.endLoad();
  res.objects = build.objects;
  res.templates = build.templates;
  return res;
}

LoadResult loadSceneFromString(Scene& scene, const ComponentRegistry& types, const std::string& text,
                               const std::string& label) {
  SceneData data;
  LoadResult res;
  if (!parseSceneText(text, label, data, res.errors)) return res;
  return loadScene(scene, types, data);
}

LoadResult loadScene(Scene& scene, const ComponentRegistry& types, const std::string& file) {
  SceneData data;
  LoadResult res;
  if (!parseSceneFile(file, data, res.errors)) return res;
  return loadScene(scene, types, data);
}

}  // namespace eng
