*a pair in a braided-free shield
Geometridata
1 1 1e9 0
0 0 1 2
0 0.008 0.003 0.0002 0.0005 2.3 0 3 1 5.8e7 1 screen
-0.0012 0.008 0.0005 0.0002 2.3 1 5.8e7 p
0.0012 0.008 0.0005 0.0002 2.3 1 5.8e7 n
