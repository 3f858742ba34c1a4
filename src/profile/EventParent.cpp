#include "profile/EventParent.h"

ClassRegistry<_EventParent>& GameEventRegistry() {
  // Filled by the event framework before the profile is loaded; until then
  // every saved event is kept as it was read.
  static ClassRegistry<_EventParent> registry("game event");
  return registry;
}
