/*
 * Turns each recipe row into a registered template whose factory builds a fresh node on demand.
 */
#include "services/particles/ParticleTemplates.h"

#include "platform/Node.h"
#include "platform/ParticleEffect.h"
#include "platform/Templates.h"
#include "services/particles/ParticleEmitter.h"

std::string ParticleTemplatePath(std::string_view effect) {
  std::string path(kParticleTemplateFolder);
  path += effect;
  return path;
}

std::unique_ptr<Node> BuildParticleEffect(const ParticleRecipe& recipe) {
  auto node = std::make_unique<Node>(recipe.name);
  auto* effect = node->Add<ParticleEffect>();
  effect->effect = recipe.name;
  effect->loop = recipe.loop;
  // The emitter receives the recipe's address, so the recipe must outlive the node.
  node->Add<ParticleEmitter>(&recipe);
  return node;
}

void RegisterParticleTemplates(TemplateRegistry& templates) {
  for (const ParticleRecipe& recipe : ParticleRecipes()) {
    // Points into the static table, so the factory can still use it after this loop ends.
    const ParticleRecipe* row = &recipe;
    templates.Register(ParticleTemplatePath(recipe.name), [row] { return BuildParticleEffect(*row); });
  }
}
