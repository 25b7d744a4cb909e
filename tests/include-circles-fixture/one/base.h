// The foot of the diamond.
