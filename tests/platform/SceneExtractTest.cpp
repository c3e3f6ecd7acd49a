/*
 * Builds a small scene in a one-off engine, steps it once and checks which shapes and labels the
 * extractor puts into the frame. The same extractor and frame are then used again after some
 * objects are switched on and off, so the second extraction must replace the first one's shapes,
 * not add to them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/gl/SceneExtract.h"

using namespace eng;

namespace {

// Only what is drawn this frame reaches the frame: shapes of enabled renderers on active
// objects, not composites, not hidden ones; labels outside canvases as world labels.
TEST(SceneExtract, TakesWhatIsDrawnAndFollowsChanges) {
  Engine e(1);
  e.scene.CreateObject("Camera").AddComponent<Camera>();
  auto shape = [&](const char* name, MeshShape s, Transform* parent = nullptr) -> MeshRenderer& {
    auto& r = e.scene.CreateObject(name, parent).AddComponent<MeshRenderer>();
    r.shape = s;
    return r;
  };
  MeshRenderer& box = shape("Box", MeshShape::Box);
  MeshRenderer& model = shape("Model", MeshShape::Composite);
  // A child of a composite is drawn in its own right: the sphere is expected in the frame although
  // its parent's shape is not.
  shape("Part", MeshShape::Sphere, &model.transform());
  MeshRenderer& off = shape("Off", MeshShape::Cylinder);
  off.setEnabled(false);
  shape("Inactive", MeshShape::Cone).gameObject().SetActive(false);
  MeshRenderer& hidden = shape("Hidden", MeshShape::Torus);
  hidden.visible = false;
  GameObject& sign = e.scene.CreateObject("Sign");
  sign.transform.setPosition({0, 0, 5});  // ahead of the camera
  sign.AddComponent<Text>().text = "HELLO";
  GameObject& canvas = e.scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  e.scene.CreateObject("Label", &canvas.transform).AddComponent<Text>().text = "IN THE CANVAS";
  e.step();

  plat::FrameDesc frame;
  plat::FrameExtractor extractor;
  extractor.extract(e, 540, 960, frame);
  ASSERT_EQ(frame.shapes.size(), 2u);
  EXPECT_EQ(frame.shapes[0].kind, plat::ShapeKind::Box);
  EXPECT_EQ(frame.shapes[1].kind, plat::ShapeKind::Sphere);
  int signs = 0;
  for (const plat::UiItem& it : frame.ui) signs += frame.text(it) == "HELLO";
  EXPECT_EQ(signs, 1);

  // Two shapes become one: the cylinder comes in, the box goes with its object, and hiding the
  // composite takes its child sphere out too.
  off.setEnabled(true);
  box.gameObject().SetActive(false);
  model.visible = false;
  extractor.extract(e, 540, 960, frame);
  ASSERT_EQ(frame.shapes.size(), 1u);
  EXPECT_EQ(frame.shapes[0].kind, plat::ShapeKind::Cylinder);
}

}  // namespace
