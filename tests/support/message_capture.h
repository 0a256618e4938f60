#pragma once

#include <QString>
#include <QStringList>

namespace testing_support {

// Collects every qDebug/qWarning line while it lives (from any thread).
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  QStringList lines() const;
  QString all() const { return lines().join(u'\n'); }
  bool contains(const QString& text) const { return all().contains(text); }
};

}  // namespace testing_support
