#pragma once

// The one process-wide random source: whole numbers 0 to 32767 whatever the
// C library's RAND_MAX, so that every platform draws the same sequences.
constexpr int kRandomMax = 32767;

void seedRandom(unsigned seed);
int nextRandom();

// A fraction in [0, 1): never 1, so trunc(n * frand()) stays below n.
double frand();
