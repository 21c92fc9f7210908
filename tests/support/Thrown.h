#pragma once
// The message of what a call throws:
//
//   EXPECT_EQ(testsupport::thrownMessage([] { VNK::choose(); }), "Can't choose ...");

#include <exception>
#include <string>

namespace testsupport {

/// The what() of the exception f throws, or "(nothing thrown)".
template <class F>
std::string thrownMessage(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

}  // namespace testsupport
