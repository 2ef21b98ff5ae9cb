// The operator's text for what went wrong in reading or writing a file: why, in the words of
// the framework's file and archive messages.
#pragma once

#include <exception>
#include <string>

namespace platform {

std::string DescribeException(const std::exception& e);

}  // namespace platform
