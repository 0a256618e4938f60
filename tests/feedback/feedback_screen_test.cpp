// The feedback page against the stand-in server: screenshots go to its
// storage service, the feedback to "/api/feedback_commit".
#include <QQuickItem>

#include "app/core/view/dialog_host.h"
#include "app/core/view/snack_bar_host.h"
#include "app/core/view/view_scope.h"
#include "app/features/feedback/feedback_view_model.h"
#include "app/features/feedback/providers/feedback_images_provider.h"
#include "app/features/feedback/providers/feedback_provider.h"
#include "feedback/feedback_fixture.h"

using namespace feedback_test;
using testing_support::writePatternFile;

class FeedbackScreenTest : public StandInScreenFixture {
 protected:
  // Loads the page and returns the view model that belongs to it. A pointer from an earlier load
  // must not be used after this; take the new one.
  app::FeedbackViewModel* open() {
    load(QStringLiteral("FeedbackScreen"));
    return object<app::FeedbackViewModel>(QStringLiteral("feedbackViewModel"));
  }
  QList<app::FeedbackImageItem> images() { return container().read(app::feedbackImagesProvider); }
  // An empty list counts as settled too, so a wait that must see a picture also checks the size.
  bool settled() {
    const auto list = images();
    return std::none_of(list.begin(), list.end(), [](const auto& i) { return i.uploading; });
  }
  // Builds the address an upload is expected to get: the domain, /feedback/, the clock's
  // milliseconds, an underscore and the file name. At 1000 ms, a.png ends in /feedback/1000_a.png.
  // It matches only while the fixture's clock reads the same as when the upload was named.
  QString address(const QString& fileName) const {
    return rt::Settings::instance().text(QStringLiteral("qiniu_domain")) + QStringLiteral("/feedback/") +
           QString::number(clock.epochMillis()) + u'_' + fileName;
  }
  nlohmann::json sent() { return hookJson("GET", QStringLiteral("feedback")); }
  std::optional<app::DialogRequest> topDialog() { return scope().dialogs().request(scope().dialogs().topId()); }
};

TEST_F(FeedbackScreenTest, TwoScreenshotsAreUploadedAndSentAsAJsonText) {
  auto* vm = open();
  ASSERT_NE(vm, nullptr);
  // The picker hands out one of these files for each addScreenshot call, in this order.
  picks() = {writePatternFile(dir, QStringLiteral("截图.png"), 2048),
             testing_support::writePatternFile(dir, QStringLiteral("b.png"), 4096)};
  vm->addScreenshot();
  ASSERT_TRUE(waitUntil([&] { return images().size() == 1 && settled(); }, 10000));
  vm->addScreenshot();
  ASSERT_TRUE(waitUntil([&] { return images().size() == 2 && settled(); }, 10000));
  EXPECT_EQ(text(item(QStringLiteral("imageCounter"))), "2/4");

  // Tile 1 stands for the type 充值问题, which is checked in the stored feedback below.
  click(item(QStringLiteral("typeTile1")));
  // The spaces and the line break around the text must be trimmed before it is sent.
  vm->setContent(QStringLiteral("  充值后会员没到账  \n"));
  click(item(QStringLiteral("submitButton")));
  ASSERT_TRUE(waitUntil([&] { return sent().size() == 1; }, 10000));

  const auto feedback = sent()[0];
  EXPECT_EQ(feedback["type"], "充值问题");
  EXPECT_EQ(feedback["content"], "充值后会员没到账");
  // img_url arrives as a string, so it has to be parsed once more before the addresses can be
  // compared.
  const auto urls = nlohmann::json::parse(feedback["img_url"].get<std::string>());
  EXPECT_EQ(urls, nlohmann::json::array({address(QStringLiteral("截图.png")).toStdString(),
                                         address(QStringLiteral("b.png")).toStdString()}));
  EXPECT_EQ(hookJson("GET", QStringLiteral("uploads")).size(), 2u);
  // The stored feedback can be seen before the page has handled the answer, so the clearing of the
  // pictures is waited for as well.
  ASSERT_TRUE(waitUntil([&] { return images().isEmpty(); }));
  EXPECT_EQ(scope().dialogs().count(), 0);
}

TEST_F(FeedbackScreenTest, ARemovedScreenshotLeavesTheOtherUploadOnItsOwnItem) {
  auto* vm = open();
  picks() = {writePatternFile(dir, QStringLiteral("a.png"), 2048),
             testing_support::writePatternFile(dir, QStringLiteral("b.png"), 2048)};
  // The two calls run without a wait between them, so that neither upload can finish before the
  // removal.
  vm->addScreenshot();
  vm->addScreenshot();
  // Both uploads are under way when the first picture is removed.
  ASSERT_EQ(images().size(), 2);
  ASSERT_TRUE(images()[0].uploading && images()[1].uploading);
  // b.png moves from index 1 to 0 while it is still uploading. A result stored by the old index
  // would miss it, and the result of a.png must not land on it either.
  vm->removeImage(0);
  ASSERT_TRUE(waitUntil([&] { return settled(); }, 10000));
  const auto left = images();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0].fileName, "b.png");
  EXPECT_EQ(left[0].url, address(QStringLiteral("b.png")));
  EXPECT_FALSE(item(QStringLiteral("thumbSpinner"))->property("running").toBool());
}

TEST_F(FeedbackScreenTest, SubmitIsRefusedWhileUploadingAndOnAnEmptyText) {
  auto* vm = open();
  picks() = {writePatternFile(dir, QStringLiteral("a.png"), 2048)};
  vm->addScreenshot();
  vm->setContent(QStringLiteral("有内容"));
  // A refusal during an upload shows a snack bar, while the empty text further down opens a
  // dialog.
  vm->submit();  // the upload has not finished yet
  EXPECT_EQ(scope().snackBars().text(), "图片上传中，请稍后再试");
  ASSERT_TRUE(waitUntil([&] { return settled(); }, 10000));

  // Text made of white space alone counts as empty after trimming.
  vm->setContent(QStringLiteral(" \n\t "));
  vm->submit();
  ASSERT_TRUE(waitUntil([&] { return scope().dialogs().count() == 1; }));
  const auto dialog = topDialog();
  EXPECT_EQ(dialog->title, "提交失败");
  EXPECT_EQ(dialog->message, "请输入问题描述");
  EXPECT_EQ(dialog->actions, QStringList{"知道了"});
  // Answers with index 0, the only action of this dialog. Nothing may have been sent, and the
  // uploaded picture stays for the next try.
  scope().dialogs().answer(scope().dialogs().topId(), 0);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(images().size(), 1);
}

TEST_F(FeedbackScreenTest, AServerRefusalKeepsTheForm) {
  auto* vm = open();
  force({{"path", "/api/feedback_commit"}, {"code", 40002}, {"msg", ""}});
  vm->setContent(QStringLiteral("连不上"));
  vm->submit();
  // The progress dialog can be on top first, so the wait looks for the title and not just for a
  // dialog. topDialog may also be empty, hence the test of d before its title is read.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto d = topDialog();
        return d && d->title == "提交失败";
      },
      10000));
  // The forced msg is empty, so the dialog falls back on a text of the app's own.
  EXPECT_EQ(topDialog()->message, "请稍后重试");
  EXPECT_EQ(topDialog()->actions, QStringList{"关闭"});
  EXPECT_EQ(scope().dialogs().count(), 1);  // the progress dialog is closed
  EXPECT_EQ(vm->content(), "连不上");
}

TEST_F(FeedbackScreenTest, AFiveMebibyteScreenshotGoesUpInParts) {
  auto* vm = open();
  // 5 * 1024 * 1024 is 5242880 bytes; the listing must show that full size for one upload, so the
  // parts were put together again.
  picks() = {writePatternFile(dir, QStringLiteral("big.png"), qint64{5} * 1024 * 1024)};
  vm->addScreenshot();
  ASSERT_TRUE(waitUntil([&] { return settled(); }, 30000));
  ASSERT_EQ(images()[0].url, address(QStringLiteral("big.png")));
  const auto listing = hookJson("GET", QStringLiteral("uploads"));
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0]["via"], "multipart");
  EXPECT_EQ(listing[0]["size"], 5 * 1024 * 1024);
}

TEST_F(FeedbackScreenTest, ScreenshotsAreDroppedWhenTheSignInChanges) {
  auto* vm = open();
  // The cast is not checked at run time: it holds only while the container's auth notifier is a
  // TestAuth.
  auto auth = std::static_pointer_cast<TestAuth>(container().notifier(app::authProvider));
  // The sign-in is set before the picture is added, so that the later change to u2 is the one
  // change that drops it.
  auth->become(QStringLiteral("u1"));
  picks() = {writePatternFile(dir, QStringLiteral("a.png"), 2048)};
  vm->addScreenshot();
  ASSERT_TRUE(waitUntil([&] { return settled(); }, 10000));
  ASSERT_EQ(images().size(), 1);
  auth->become(QStringLiteral("u2"));
  // Checked without a wait: the list must be empty as soon as the sign-in has changed.
  EXPECT_TRUE(images().isEmpty());
  EXPECT_EQ(text(item(QStringLiteral("imageCounter"))), "0/4");
}

TEST_F(FeedbackScreenTest, WithoutStorageKeysOnlyTextCanBeSent) {
  // The failure is set for five requests, so that repeated attempts to get the configuration fail
  // as well.
  force({{"path", "/api/app_config"}, {"code", 500}, {"times", 5}});
  // The new settings name just what is needed to reach the server and leave out the storage keys.
  // The old app_key and api_secret are read while the argument is built, before setValues runs.
  rt::Settings::instance().setValues({{QStringLiteral("api_base_url"), server().baseUrl()},
                                      {QStringLiteral("app_key"), rt::Settings::instance().text("app_key")},
                                      {QStringLiteral("api_secret"), rt::Settings::instance().text("api_secret")}});
  auto* vm = open();
  // The page learns that no keys are to be had after its configuration request has failed, so this
  // is waited for.
  ASSERT_TRUE(waitUntil([&] { return !vm->canAttach(); }, 10000));
  EXPECT_EQ(text(item(QStringLiteral("addScreenshotText"))), "暂不支持上传截图");
  EXPECT_FALSE(item(QStringLiteral("addScreenshotButton"))->isEnabled());
  vm->setContent(QStringLiteral("只有文字"));
  vm->submit();
  ASSERT_TRUE(waitUntil([&] { return sent().size() == 1; }, 10000));
  // The index operator on this temporary object yields null for an absent key too, so the check
  // passes whether img_url was stored as null or not at all.
  EXPECT_TRUE(sent()[0]["img_url"].is_null());
  EXPECT_TRUE(waitUntil([&] { return scope().dialogs().count() == 0; }));
}

TEST_F(FeedbackScreenTest, ReopeningThePageKeepsTheScreenshotsButNotTypeOrText) {
  auto* vm = open();
  picks() = {writePatternFile(dir, QStringLiteral("a.png"), 2048)};
  vm->addScreenshot();
  ASSERT_TRUE(waitUntil([&] { return images().size() == 1 && settled(); }, 10000));
  vm->selectType(2);
  vm->setContent(QStringLiteral("写了一半"));
  load(QStringLiteral("FeedbackHistoryScreen"));  // the page closed
  // The content provider has to be gone before the page opens again; otherwise the new page would
  // find the old text and the test would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return !container().exists(app::feedbackContentProvider); }));
  vm = open();
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(vm->content(), "");
  EXPECT_EQ(vm->selectedType(), 0);
  EXPECT_EQ(text(item(QStringLiteral("contentField"))), "");
  // The pictures live in a provider that outlasts the page, unlike the type and the text, so the
  // counter starts at 1/4.
  EXPECT_EQ(images().size(), 1);
  EXPECT_EQ(text(item(QStringLiteral("imageCounter"))), "1/4");
}
