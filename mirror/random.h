#pragma once

#include <ctime>

// The one process-wide random source: whole numbers 0 to 32767 whatever the
// C library's RAND_MAX, so that every platform draws the same sequences.
void seedRandom(unsigned seed);
int nextRandom();

// A fraction in [0, 1): never 1, so trunc(n * frand()) stays below n.
double frand();

// The calendar time the mirror system seeds from; the C library's time() by
// default. Replaceable so that a run can be replayed from a chosen seed.
void setCalendarSource(std::time_t (*source)());
std::time_t calendarTime();
