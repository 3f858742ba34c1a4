#include "ui/ClickableGenericButton.h"

#include "platform/Node.h"

bool GenericButtonBehaviour::OnPointerDown(const PointerEvent&) { return interactable; }

void GenericButtonBehaviour::OnPointerClick(const PointerEvent&) {
  if (!interactable) return;
  Node* node = GetNode();
  if (!node) return;
  if (auto* target = node->GetInParent<ClickableGenericButton>()) target->ButtonClick(node->Name());
}
