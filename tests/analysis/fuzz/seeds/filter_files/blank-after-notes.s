* notes

1e6 0.1 0
