EN
flin 0 2000 5
V 0 0 0 1 7 1 0 0 0 0 0 V1
R 0 1 1 1 -50 R1 'resistor-from-data.z data.dat'
R 1 0 1 1 10 R2
v(R2)
