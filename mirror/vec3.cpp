/*
 * Basic vector arithmetic in single precision, except that the length is summed and rooted in
 * double and rounded once at the end.
 */
#include "mirror/vec3.h"

#include <cmath>

Vec3& vec3Set(Vec3& v, float x, float y, float z)
{
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

void vec3Sub(Vec3& result, const Vec3& a, const Vec3& b)
{
    result.x = a.x - b.x;
    result.y = a.y - b.y;
    result.z = a.z - b.z;
}

float vec3Length(const Vec3& v)
{
    const double x = v.x, y = v.y, z = v.z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}
