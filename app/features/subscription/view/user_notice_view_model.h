#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>
#include <optional>

#include "app/features/update/app_config_model.h"
#include "runtime/subscription.h"

namespace app {

// The purchase notice: the configuration's lines, or the built-in four.
class UserNoticeViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(QStringList lines READ lines NOTIFY changed)
 public:
  explicit UserNoticeViewModel(QObject* parent = nullptr);

  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  QStringList lines() const { return lines_; }

  // The paragraphs a pay notice gives: its non-blank lines as they stand.
  static QStringList noticeLines(const std::optional<AppConfigModel>& config);

 signals:
  void changed();

 private:
  rt::Subscription sub_;
  bool loading_ = true;
  QString errorText_;
  QStringList lines_;
};

}  // namespace app
