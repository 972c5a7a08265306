// The scalar kernel under another name, for tamberlo-cpu-bench to build with
// the processor's own instruction set: what the compiler alone gives.
#define drawRectScalar drawRectScalarNative
#include "cpu/scalar_kernel.cpp"
