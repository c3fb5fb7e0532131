*three insulated wires over the plane
Geometridata
1 1 1e9 0
0 0 0 3
0 0.005 0.0005 0.0003 3 1 5.8e7 a
0.003 0.005 0.0005 0.0003 3 1 5.8e7 b
0.0015 0.0076 0.0005 0.0003 3 1 5.8e7 c
