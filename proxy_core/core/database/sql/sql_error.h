#pragma once

#include <QString>

#include "runtime/error_text.h"

namespace proxy_core {

// A statement that SQLite refused (or a database that could not be opened),
// with SQLite's result code and message.
class SqlError : public rt::Error {
 public:
  SqlError(int code, const QString& message)
      : rt::Error(QStringLiteral("SqliteException(%1): %2").arg(code).arg(message)), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace proxy_core
