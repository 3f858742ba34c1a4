#pragma once
// A shared drawing material with a tint, the one thing a material tween
// animates (its alpha). Whoever draws with it holds it by shared_ptr; a tween
// holds it weakly and stops touching it once the last owner lets go.
#include "platform/Math.h"

#include <string>

class Material {
 public:
  explicit Material(std::string name = "Material") : name(std::move(name)) {}

  std::string name;
  Color color = Color::White();
};
