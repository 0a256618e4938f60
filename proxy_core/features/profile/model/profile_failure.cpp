/*
 * Converts caught exceptions into profile failures and gives failures their text and hash. Both of
 * those render the error value through the same recursive helper.
 */
#include <QHash>
#include <QStringList>

#include "proxy_core/core/database/codecs/text_forms.h"
#include "proxy_core/features/profile/model/profile_failure.h"

namespace proxy_core {

namespace tf = text_forms;

namespace {

// Nested values are rendered in turn: a list of "a" and an invalid value gives "[a, null]". Map
// entries come out in key order, so equal maps give equal text.
QString variantText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QStringLiteral("null");
  if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
    QStringList parts;
    for (const auto& item : v.toList()) parts << variantText(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
  }
  if (v.typeId() == QMetaType::QVariantMap) {
    QStringList parts;
    const auto map = v.toMap();
    for (auto it = map.begin(); it != map.end(); ++it)
      parts << it.key() + QStringLiteral(": ") + variantText(it.value());
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
  }
  return v.toString();
}

}  // namespace

ProfileFailure ProfileFailure::unexpected(const std::exception_ptr& error, std::optional<QString> stackTrace) {
  // Handled first because std::rethrow_exception must not be given a null pointer.
  if (!error) return unexpected(QVariant(), std::move(stackTrace));
  try {
    std::rethrow_exception(error);
  } catch (const ProfileFailureError& e) {
    // A failure that travelled as an exception is unwrapped, so invalidConfig stays invalidConfig;
    // the stack trace argument is then unused.
    return e.failure();
  } catch (...) {
  }
  return unexpected(QVariant(rt::describeError(error)), std::move(stackTrace));
}

QString ProfileFailure::toString() const {
  if (const auto* u = asUnexpected()) {
    return QStringLiteral("ProfileFailure.unexpected(error: %1, stackTrace: %2)")
        .arg(variantText(u->error), tf::orNull(u->stackTrace));
  }
  // The variant has two cases, so this pointer can't be null once the first is ruled out.
  return QStringLiteral("ProfileFailure.invalidConfig(message: %1)").arg(tf::orNull(asInvalidConfig()->message));
}

// The leading 0 or 1 separates the two cases. A missing message hashes like an empty one, though
// operator== still tells them apart.
std::size_t qHash(const ProfileFailure& f, std::size_t seed) {
  if (const auto* u = f.asUnexpected())
    return qHashMulti(seed, 0, variantText(u->error), u->stackTrace.value_or(QString()));
  return qHashMulti(seed, 1, f.asInvalidConfig()->message.value_or(QString()));
}

}  // namespace proxy_core
