*coax, PTFE filled, 10 mm over the plane
Geometridata
1 1 1e9 0
0 0 1 1
0 0.01 0.003 0.0002 0.0005 2.1 0 3 1 5.8e7 1 shield
0 0.01 0.0005 0 1 1 5.8e7 inner
