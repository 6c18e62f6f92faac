/*
 * Holds the global interface flag, 0 until start-up sets it.
 */
#include "frame/interface_state.h"

int Big5Mode = 0;
