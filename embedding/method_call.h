#pragma once

#include <QCborValue>
#include <QString>

namespace embedding {

// One call on a method channel: a method name and its arguments.
struct MethodCall {
  QString method;
  QCborValue arguments{QCborValue::Null};

  bool operator==(const MethodCall&) const = default;
};

}  // namespace embedding
