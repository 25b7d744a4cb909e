#include "one/ring_a.h"
