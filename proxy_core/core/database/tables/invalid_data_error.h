#pragma once

#include <QString>
#include <QStringList>

#include "runtime/error_text.h"

namespace proxy_core {

// A record that failed its checks before a write; names each offending field.
class InvalidDataError : public rt::Error {
 public:
  InvalidDataError(const QString& record, const QStringList& problems)
      : rt::Error(QStringLiteral("InvalidDataException: Sorry, %1 cannot be used for that because:\n%2")
                      .arg(record, problems.join(QLatin1Char('\n')))) {}
};

}  // namespace proxy_core
