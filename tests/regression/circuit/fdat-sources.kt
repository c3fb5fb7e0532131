EN
fdat
V 0 0 0 1 16 1 0 0 0 0 0 V1 'fdat-sources.v.dat'
R 0 1 1 1 10 R1
R 1 0 1 1 10 R2
I 1 0 1 1 16 1 0 0 0 0 0 I1 'fdat-sources.i.dat'
v(R2)
