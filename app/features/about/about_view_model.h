#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <optional>

#include "app/core/app_info/app_info.h"
#include "app/features/update/app_config_model.h"
#include "runtime/async_value.h"
#include "runtime/subscription.h"

namespace app {

// "关于我们": the app card, the contact entries with their copy buttons and
// the legal pages, following the remote configuration.
class AboutViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY configChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY configChanged)
  Q_PROPERTY(QString appName READ appName NOTIFY appChanged)
  Q_PROPERTY(QString versionLine READ versionLine NOTIFY appChanged)
  Q_PROPERTY(QString customerEmail READ customerEmail NOTIFY configChanged)
  Q_PROPERTY(QString businessEmail READ businessEmail NOTIFY configChanged)
  Q_PROPERTY(QString officialSite READ officialSite NOTIFY configChanged)

 public:
  explicit AboutViewModel(QObject* parent = nullptr);
  ~AboutViewModel() override;

  bool loading() const { return loading_; }
  QString errorText() const { return errorText_; }
  QString appName() const;
  QString versionLine() const;
  // The shown values: "—" for an empty e-mail address; the site without a
  // scheme when it is the default one.
  QString customerEmail() const;
  QString businessEmail() const;
  QString officialSite() const;

  Q_INVOKABLE void copyCustomerEmail();
  Q_INVOKABLE void copyBusinessEmail();
  Q_INVOKABLE void copyOfficialSite();
  Q_INVOKABLE void openOfficialSite();
  Q_INVOKABLE void openAgreement();
  Q_INVOKABLE void openPrivacy();

  void _copyToClipboard(const QString& text);
  void _openWeb(const QString& address, const QString& title);

 signals:
  void configChanged();
  void appChanged();

 private:
  void applyConfig(const rt::AsyncValue<std::optional<AppConfigModel>>& state);
  QString defaultSite() const;

  rt::Subscription configSub_;
  rt::Subscription appSub_;
  rt::Subscription packageSub_;
  bool loading_ = true;
  QString errorText_;
  AppConfigModel config_;  // empty fields when there is no configuration
  std::optional<AppInfo> appInfo_;
  QString versionText_;
};

}  // namespace app
