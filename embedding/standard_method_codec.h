#pragma once

#include <QByteArray>
#include <QString>
#include <expected>

#include "embedding/method_call.h"
#include "embedding/method_result.h"

namespace embedding {

// Method calls and their answers over the standard codec.
//   call:    [method, arguments]
//   success: [0, value]
//   error:   [1, code, message or null, details]
// "Not implemented" is the empty reply, so a channel that nobody listens on
// answers it without any code of its own.
class StandardMethodCodec {
 public:
  static std::expected<QByteArray, QString> encodeMethodCall(const MethodCall& call);
  static std::expected<MethodCall, QString> decodeMethodCall(const QByteArray& message);

  // Never fails: a value that cannot be encoded becomes an error answer.
  static QByteArray encodeResult(const MethodResult& result);
  static std::expected<MethodResult, QString> decodeResult(const QByteArray& reply);
};

}  // namespace embedding
