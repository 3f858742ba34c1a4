/*
 * Defines the play-services pointer, one per thread and null at first.
 */
#include "platform/services/PlayServices.h"

thread_local PlayServices* sharedPlayServices = nullptr;
