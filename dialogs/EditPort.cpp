#include "dialogs/EditPort.h"

TEditPort* EditPort = nullptr;
