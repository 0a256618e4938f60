#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

namespace app {

// The main screen: which tab shows, and where a tab press goes. The three
// tab pages are built once by the QML and kept; only the index changes.
class MainScreenViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)

 public:
  explicit MainScreenViewModel(QObject* parent = nullptr);

  // "/home" 0, "/subscription" 1, "/profile" 2, anything else 0.
  static int tabIndexFor(const QString& location);
  static QString tabPath(int index);

  int currentIndex() const { return currentIndex_; }
  Q_INVOKABLE void selectTab(int index);
  // The QML file of a tab page and what it is created with (the plain page
  // with the tab's title until that page's own file exists).
  Q_INVOKABLE QUrl pageSource(int index) const;
  Q_INVOKABLE QVariantMap pageProperties(int index) const;

 signals:
  void currentIndexChanged();

 private:
  void follow();
  int currentIndex_ = 0;
};

}  // namespace app
