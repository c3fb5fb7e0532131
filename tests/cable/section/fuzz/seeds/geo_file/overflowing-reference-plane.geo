Geometridata
1 1 1e9 -9e305
0 0 0 1
0 0.01 0.0005 0 1 1 1e+08 L1
