#pragma once
// Points compared and printed in test expectations:
//   EXPECT_EQ(entity.position(), platform::Point(16, 32));

#include <ostream>

#include "platform/geom.h"

namespace platform {

inline bool operator==(const Point& a, const Point& b) { return a.equals(b); }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

}  // namespace platform
