#include "dialogs/EditSe.h"

TEditSe* EditSe = nullptr;
