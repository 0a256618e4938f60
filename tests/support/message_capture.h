#pragma once

#include <QString>
#include <QStringList>

namespace network_test {

// Collects every qDebug/qWarning line while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const QStringList& lines() const;
  QString all() const { return lines().join(u'\n'); }
  bool contains(const QString& text) const { return all().contains(text); }
};

}  // namespace network_test
