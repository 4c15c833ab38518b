/*
 * Defines the single State object that holds the program-wide state.
 */
#include "frame/program_state.h"

ProgramState State;
