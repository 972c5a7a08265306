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

// Instances started in the same second, one for each monitor, would draw the
// same run from the calendar alone; a mark of each one's own (the window it
// draws into) mixed into the seed sets them apart. 0, as at start, keeps the
// designed seed, the calendar time modulo 256.
void setRunMark(unsigned long mark);
// The seed of the next run: the designed one, or with a mark set, one of
// 2^31 that differs for every mark within the same calendar second.
unsigned seedOfRun();
