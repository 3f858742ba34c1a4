/*
 * Implements the longer quaternion operations and the ray-against-box test. Rotations are built
 * from an axis, Euler angles or a direction, and ToEuler reads the angles back through rotation
 * matrix entries. FromEuler and ToEuler must agree on the order z, x, y. Degenerate input such as
 * a zero axis or zero forward gives the identity instead of a division by zero.
 */
#include "platform/Math.h"

#include <limits>

// Quaternions hold half the angle: 90 degrees about y gives about (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 unit = axis.Normalized();
  if (unit.SqrLength() == 0) return Identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quat Quat::FromEuler(Vec3 degrees) {
  float hx = degrees.x * kDegToRad * 0.5f;
  float hy = degrees.y * kDegToRad * 0.5f;
  float hz = degrees.z * kDegToRad * 0.5f;
  Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quat qy{0, std::sin(hy), 0, std::cos(hy)};
  Quat qz{0, 0, std::sin(hz), std::cos(hz)};
  // The rightmost factor applies first. Another order here would break the matrix entries used in
  // ToEuler.
  return qy * qx * qz;
}

namespace {
// Maps an angle into [0, 360): -90 becomes 270 and 725 becomes 5.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a value a hair below 360 can round to 360 itself.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  // Tiny negative noise (-1e-6) would otherwise read as 359.999999.
  if (wrapped > 360.0f - 1e-4f) wrapped = 0;
  return wrapped;
}
}  // namespace

Vec3 Quat::ToEuler() const {
  // Rotation matrix entries of R = Ry * Rx * Rz that the angles come from.
  float m02 = 2 * (x * z + w * y);
  float m12 = 2 * (y * z - w * x);
  float m22 = 1 - 2 * (x * x + y * y);
  float m10 = 2 * (x * y + w * z);
  float m11 = 1 - 2 * (x * x + z * z);
  float m00 = 1 - 2 * (y * y + z * z);
  float m20 = 2 * (x * z - w * y);
  // Rounding can push the value just past 1, where asin returns NaN.
  float sinX = std::clamp(-m12, -1.0f, 1.0f);
  float ax = std::asin(sinX);
  float ay, az;
  if (std::abs(sinX) < 0.9999f) {
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis.
    ay = std::atan2(-m20, m00);
    // Only the combined turn can be recovered here, so y takes all of it: (90, 30, 10) reads back
    // as about (90, 20, 0), the same rotation. This branch starts at about 89.2 degrees of pitch.
    az = 0;
  }
  return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r.SqrLength() == 0) {
    // Forward parallel to up: any right axis will do.
    r = Vec3::Cross(Vec3::Forward(), f).Normalized();
    // Reached when forward lies along z and so does up, or up is zero.
    if (r.SqrLength() == 0) r = Vec3::Right();
  }
  Vec3 u = Vec3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch first solves for a component that is well away from zero, because s, four times
  // that component, divides the others. A half turn about y has trace -1 and m11 = 1, so the y
  // branch gives s = 4 and (0, 1, 0, 0).
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Normalized() const {
  float length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length < 1e-9f) return Identity();
  return {x / length, y / length, z / length, w / length};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float cosTheta = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: a normalised lerp is exact enough.
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
  }
  float theta = std::acos(cosTheta);
  // Not near zero for unit quaternions, since nearly equal ones have returned above. For rotations
  // 90 degrees apart theta is 45 degrees, and t = 0.5 gives both weights about 0.541.
  float sinTheta = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // The absolute value treats q and -q as equal, and the cap keeps rounding from making acos
  // return NaN. The dot is the cosine of half the angle, hence the doubling below.
  float d = std::min(std::abs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
  Vec3 lo = Min(), hi = Max();
  // Starting at 0 rejects boxes behind the origin and gives 0 from inside.
  float tMin = 0;
  float tMax = std::numeric_limits<float>::max();
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float mins[3] = {lo.x, lo.y, lo.z};
  const float maxs[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(dir[axis]) < 1e-9f) {
      // A ray parallel to this slab never crosses its planes, so it must already lie between them;
      // this also avoids dividing by zero.
      if (origin[axis] < mins[axis] || origin[axis] > maxs[axis]) return false;
      continue;
    }
    float inv = 1.0f / dir[axis];
    float t0 = (mins[axis] - origin[axis]) * inv;
    float t1 = (maxs[axis] - origin[axis]) * inv;
    // A negative direction meets the max plane first. For z from -1 to 1, a ray from z = -5 along
    // +z gets 4 and 6 and enters at 4; from z = 5 it gets -6 and -4 and misses.
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  if (distance) *distance = tMin;
  return true;
}
