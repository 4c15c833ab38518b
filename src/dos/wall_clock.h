// The local time of day, for the consoles' clocks.
#pragma once

// Seconds since local midnight, with the fraction.
double SecondsSinceMidnight();
