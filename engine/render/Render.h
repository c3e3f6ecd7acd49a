#pragma once
// The render model: what the scene looks like, as data. Drawing is the front end's job: after each
// frame it reads the camera, the scene settings, every drawn MeshRenderer and every ParticleSystem.
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneSettings.h"
