1
0 0 0 0 0 0.25 11 0.001 monopole
