Geometridata
1 1 1e9 0
0 0 0 99
0 0.01 0.0005 0 1 1 1e8 L1
