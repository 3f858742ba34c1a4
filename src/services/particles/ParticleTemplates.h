#pragma once
// The object templates of the particle effects: "Prefabs/Particle/<name>"
// for every row of the recipe table, each a node named after the effect
// with a ParticleEffect (looping as the recipe says) and its emitter.
#include "services/particles/ParticleRecipe.h"

#include <memory>
#include <string>
#include <string_view>

class Node;
class TemplateRegistry;

inline constexpr std::string_view kParticleTemplateFolder = "Prefabs/Particle/";

std::string ParticleTemplatePath(std::string_view effect);
std::unique_ptr<Node> BuildParticleEffect(const ParticleRecipe& recipe);
// Registers (or registers again) every effect's template.
void RegisterParticleTemplates(TemplateRegistry& templates);
