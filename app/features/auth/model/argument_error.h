#pragma once

#include "runtime/error_text.h"

namespace app {

// A stored value that does not fit the record it is read into.
class ArgumentError : public rt::Error {
 public:
  using rt::Error::Error;
};

}  // namespace app
