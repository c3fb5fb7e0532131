EN
flist
V 0 0 0 1 9 2 0 0 0 0 0 V1
R 0 1 1 1 100 R1
L 1 0 1 1 0.001 0 L1
i(L1)
i(R1)
