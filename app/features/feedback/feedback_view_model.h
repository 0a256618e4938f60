/*
 * Mirrors the feedback providers as bindable properties and turns taps and typing into provider
 * changes or a submission. Each subscription feeds one part of the state, and the matching signal
 * tells the bindings to read it again. The setters do not change the mirrored members themselves,
 * so a new value shows up only once it has come back through its provider.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "app/features/feedback/feedback_images_model.h"
#include "runtime/subscription.h"
#include "runtime/task.h"

namespace app {

// The feedback page: type tiles, the description, the screenshots and the
// submit action.
class FeedbackViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int selectedType READ selectedType NOTIFY selectedTypeChanged)
  Q_PROPERTY(QStringList typeLabels READ typeLabels CONSTANT)
  Q_PROPERTY(QStringList typeIcons READ typeIcons CONSTANT)
  Q_PROPERTY(QString content READ content NOTIFY contentChanged)
  Q_PROPERTY(FeedbackImagesModel* images READ images CONSTANT)
  Q_PROPERTY(QString counterText READ counterText NOTIFY imagesChanged)
  Q_PROPERTY(bool hasImages READ hasImages NOTIFY imagesChanged)
  Q_PROPERTY(bool canAttach READ canAttach NOTIFY canAttachChanged)
  Q_PROPERTY(QString attachText READ attachText NOTIFY canAttachChanged)

 public:
  explicit FeedbackViewModel(QObject* parent = nullptr);

  int selectedType() const { return selectedType_; }
  QStringList typeLabels() const;
  QStringList typeIcons() const;
  QString content() const { return content_; }
  FeedbackImagesModel* images() { return &images_; }
  QString counterText() const;
  bool hasImages() const { return images_.rowCount() > 0; }
  bool canAttach() const { return canAttach_; }
  QString attachText() const;

  Q_INVOKABLE void selectType(int index);
  Q_INVOKABLE void setContent(const QString& text);
  Q_INVOKABLE void addScreenshot();
  Q_INVOKABLE void removeImage(int row);
  Q_INVOKABLE void submit();
  Q_INVOKABLE void openHistory();

 signals:
  void selectedTypeChanged();
  void contentChanged();
  void imagesChanged();
  void canAttachChanged();

 private:
  // Static with a weak pointer, so that the coroutine does not rely on this after a wait; each use
  // of self needs a fresh null check.
  static rt::Task<void> submitFlow(QPointer<FeedbackViewModel> self);

  rt::Subscription typeSub_;
  rt::Subscription contentSub_;
  rt::Subscription imagesSub_;
  rt::Subscription configSub_;
  FeedbackImagesModel images_;
  // An index into kFeedbackTypes, so 0 is the connection type.
  int selectedType_ = 0;
  QString content_;
  // Attaching counts as possible until the configuration listener has a settled result that says
  // otherwise.
  bool canAttach_ = true;
};

}  // namespace app
