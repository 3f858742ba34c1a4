/*
 * At start, one loop hides a node's direct children; the other counts down so removals cannot
 * shift indexes still to come.
 */
#include "ui/widgets/TreeHelpers.h"

#include "platform/Node.h"

void HideAllChild::Start() {
  if (!Activate) return;
  Node* node = GetNode();
  for (int i = 0; i < node->ChildCount(); ++i) node->Child(i)->SetActive(false);
}

void DeleteAllChild::Start() {
  if (!Activate) return;
  Node* node = GetNode();
  for (int i = node->ChildCount() - 1; i >= 0; --i) node->Child(i)->Destroy();
}
