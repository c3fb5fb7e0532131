EN
tid 1 10
R 3 0 5 0 10 R1
