#pragma once
// Small helpers on the scene tree that layouts put on a node.
//
//   HideAllChild    with Activate, hides every direct child when it starts
//   DeleteAllChild  with Activate, destroys every direct child, last first,
//                   when it starts (layouts keep sample rows for authoring)
#include "platform/Component.h"

class HideAllChild : public Behaviour {
 public:
  bool Activate = false;
  void Start() override;
};

class DeleteAllChild : public Behaviour {
 public:
  bool Activate = false;
  void Start() override;
};
