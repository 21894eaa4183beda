#pragma once
// The message of an exception caught as a pointer, for the log.
#include <exception>
#include <string>

namespace engine {

std::string ExceptionText(std::exception_ptr error);

}  // namespace engine
