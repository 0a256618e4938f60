#pragma once

#include <QCborValue>
#include <QPointer>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

#include "embedding/binary_messenger.h"
#include "embedding/method_call.h"
#include "embedding/method_result.h"

namespace embedding {

// A named channel of method calls over a messenger, with the standard method
// codec. The object is only a handle: its handler stays installed on the
// messenger after the object is gone, and pending calls still complete.
class MethodChannel {
 public:
  // Answers one call; calling it again has no effect.
  using Result = std::function<void(const MethodResult& result)>;
  using MethodCallHandler = std::function<void(const MethodCall& call, Result result)>;

  MethodChannel(BinaryMessenger* messenger, QString name);

  const QString& name() const { return name_; }
  BinaryMessenger* messenger() const { return messenger_; }

  // Calls `method` on the other side. Never throws: transport and codec
  // failures come back as error answers, a missing handler as not-implemented.
  QCoro::Task<MethodResult> invokeMethod(QString method, QCborValue arguments = QCborValue(QCborValue::Null)) const;
  void invokeMethod(const QString& method, const QCborValue& arguments, Result onResult) const;

  // Installs the handler for calls arriving on this channel; an empty handler
  // removes it (later calls answer not-implemented). A handler that throws
  // answers an error.
  void setMethodCallHandler(MethodCallHandler handler) const;

 private:
  QPointer<BinaryMessenger> messenger_;
  QString name_;
};

}  // namespace embedding
