#pragma once
// The 15-line environment equivalent the ".ekv" tests and the editor's tests
// share: three ports, one wire, generators on two of them.
namespace ekvexample {

inline constexpr const char* kExample = "*Test\r\n3\r\n1\r\n"
                                        "1 1 1 100 1e-09 5e-08 2e-08 0\r\n"
                                        "1 2 2 50 1e-08 5e-07 1e-06 0\r\n"
                                        "1 3 1 0 0 0 0 0\r\n"
                                        "2 2 1 0 0 0 0 0\r\n"
                                        "2 3 1 0 0 0 0 0\r\n"
                                        "3 3 1 0 0 0 0 0\r\n"
                                        "1 1 50 -1 1e-10\r\n"
                                        "1 2 -1 -1 2e-11\r\n"
                                        "1 3 -1 -1 0\r\n"
                                        "2 2 150 1e-06 0\r\n"
                                        "2 3 -1 -1 0\r\n"
                                        "3 3 0.1 1e-07 0\r\n";

} // namespace ekvexample
