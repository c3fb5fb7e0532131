#include "dialogs/EditKnut.h"

TEditKnut* EditKnut = nullptr;
