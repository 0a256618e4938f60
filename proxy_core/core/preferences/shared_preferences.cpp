#include "proxy_core/core/preferences/shared_preferences.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "proxy_core/core/preferences/json_file_preferences.h"
#include "runtime/error_text.h"
#include "runtime/private_file.h"

namespace proxy_core {

std::shared_ptr<SharedPreferences> SharedPreferences::open(const QString& filePath) {
  if (filePath.isEmpty()) throw rt::Error(QStringLiteral("no preferences file given"));
  QFile file(filePath);
  if (!file.exists()) return std::make_shared<JsonFilePreferences>(filePath, JsonFilePreferences::Values{});
  if (!file.open(QIODevice::ReadOnly))
    throw rt::Error(QStringLiteral("cannot read preferences file %1: %2").arg(filePath, file.errorString()));
  const QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw rt::Error(QStringLiteral("cannot read preferences file %1: %2").arg(filePath, file.errorString()));
  file.close();

  QString why;
  if (auto values = JsonFilePreferences::decode(content, &why))
    return std::make_shared<JsonFilePreferences>(filePath, std::move(*values));

  // Undecodable content is kept aside, never overwritten, so it can be
  // recovered by hand; the store starts over.
  const QString aside = filePath + QStringLiteral(".corrupt-") + QString::number(QDateTime::currentMSecsSinceEpoch());
  if (!QFile::rename(filePath, aside))
    throw rt::Error(
        QStringLiteral("preferences file %1 is corrupted (%2) and cannot be moved aside").arg(filePath, why));
  rt::makePrivateFile(aside);  // it may still hold the user's settings
  return std::make_shared<JsonFilePreferences>(filePath, JsonFilePreferences::Values{}, aside);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the values are changed and moved out
std::shared_ptr<SharedPreferences> SharedPreferences::inMemory(std::map<QString, QVariant> initial) {
  JsonFilePreferences::Values values;
  for (auto& [key, value] : initial) {
    // Integers of any width are the one integer kind.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt) value = QVariant(value.toLongLong());
    values.emplace(key, std::move(value));
  }
  return std::make_shared<JsonFilePreferences>(QString(), std::move(values));
}

}  // namespace proxy_core
