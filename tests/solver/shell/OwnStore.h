#pragma once
// A settings store and working folders of its own for one test.
#include "platform/system/WorkingFolders.h"
#include "tests/support/TempFolder.h"

struct OwnStore {
    TempDir dir;
    OwnStore() { sys::WorkingFolders::UseRoot(dir.path()); }
    ~OwnStore() { sys::WorkingFolders::UseRoot({}); }
};
