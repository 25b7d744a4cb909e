// Included by ring_a.h; its .cpp includes ring_a.h.
