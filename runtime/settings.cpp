#include "runtime/settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace rt {

Settings& Settings::instance() {
  static Settings s;
  return s;
}

Settings::Settings() {
  QString file = qEnvironmentVariable("QINGSUN_SETTINGS");
  if (file.isEmpty()) {
    const auto base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    file = QDir(base).filePath(QStringLiteral("qingsun/settings.json"));
  }
  load(file);
}

void Settings::load(const QString& path) {
  values_.clear();
  path_.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  const auto doc = QJsonDocument::fromJson(f.readAll());
  if (!doc.isObject()) return;
  path_ = path;
  const auto obj = doc.object();
  for (auto it = obj.begin(); it != obj.end(); ++it) values_[it.key()] = it.value().toVariant();
}

QVariant Settings::lookup(const QString& key) const {
  const auto env = QStringLiteral("QINGSUN_") + key.toUpper();
  if (qEnvironmentVariableIsSet(env.toUtf8().constData())) return qEnvironmentVariable(env.toUtf8().constData());
  auto it = values_.find(key);
  return it == values_.end() ? QVariant() : it->second;
}

bool Settings::has(const QString& key) const { return lookup(key).isValid(); }

QString Settings::text(const QString& key, const QString& fallback) const {
  const auto v = lookup(key);
  return v.isValid() && !v.isNull() ? v.toString() : fallback;
}

qint64 Settings::integer(const QString& key, qint64 fallback) const {
  bool ok = false;
  const auto n = lookup(key).toLongLong(&ok);
  return ok ? n : fallback;
}

QStringList Settings::list(const QString& key, const QStringList& fallback) const {
  const auto v = lookup(key);
  if (!v.isValid()) return fallback;
  if (v.typeId() == QMetaType::QString) return v.toString().split(u',', Qt::SkipEmptyParts);
  return v.toStringList();
}

}  // namespace rt
