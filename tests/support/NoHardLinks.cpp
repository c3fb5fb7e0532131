// Preloaded into a program under test: hard links are refused as a folder
// without them refuses them (EPERM), whoever asks, Qt's own files included.
#include <cerrno>

extern "C" int link(const char*, const char*) {
    errno = EPERM;
    return -1;
}

extern "C" int linkat(int, const char*, int, const char*, int) {
    errno = EPERM;
    return -1;
}
