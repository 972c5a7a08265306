// The scalar kernel under other names, for tamberlo-cpu-bench to build with
// the processor's own instruction set: what the compiler alone gives.
#define drawRectScalar drawRectScalarNative
#define drawBackdropScalar drawBackdropScalarNative
#define drawSpritesScalar drawSpritesScalarNative
#include "cpu/scalar_kernel.cpp"
