#include "platform/services/PlayServices.h"

PlayServices* sharedPlayServices = nullptr;
