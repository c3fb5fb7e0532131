EN
flist
V 0 0 0 1 13 1 0 0 0 0 0 V1
X 0 1 1 2 1
C 1 1 1 2 1E-6 0 C1
C 1 0 1 1 3E-6 0 C2
v(C1)
v(C2)
