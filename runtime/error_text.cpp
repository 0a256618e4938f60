/*
 * Rethrows the stored exception to choose its text by type. Error is caught before its base
 * std::exception, which would otherwise take it.
 */
#include "runtime/error_text.h"

namespace rt {

QString describeError(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const Error& e) {
    return e.message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (const QString& s) {
    return s;
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace rt
