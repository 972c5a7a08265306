/*
 * A plain three-float vector, zero by default, with set, subtract and length.
 */
#pragma once

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

Vec3& vec3Set(Vec3& v, float x, float y, float z);
void vec3Sub(Vec3& result, const Vec3& a, const Vec3& b);
float vec3Length(const Vec3& v);
