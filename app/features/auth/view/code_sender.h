#pragma once

#include "runtime/task.h"

namespace app {

// What a code field asks its page for: request a one-time code (the page
// checks the account and shows its own notices); true when one was sent.
class CodeSender {
 public:
  virtual ~CodeSender() = default;
  virtual rt::Task<bool> sendCode() = 0;
};

}  // namespace app
