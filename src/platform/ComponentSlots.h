#pragma once
// The fixed slots for the engine's own component kinds on a node: one of each
// kind per node, found in O(1) by Node::Get<T>().
enum class ComponentSlot : int {
  SpriteRenderer,
  UIImage,
  UIText,
  Collider,
  Animator,
  ParticleEffect,
  RectTransform,
  Camera,
  Canvas,
  Count
};
