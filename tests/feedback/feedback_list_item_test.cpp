/*
 * Checks the data side of the feedback feature without a server or a screen. Server JSON goes
 * through _parse into list items, and the list model turns those into rows with a status text. On
 * the way out, picture items go through the images model for display and through
 * feedbackCommitBody for sending. The cases fix what happens to malformed input: a bad element
 * fails the list, while data that is no list gives an empty one.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrl>

#include "app/features/feedback/feedback_images_model.h"
#include "app/features/feedback/feedback_list_model.h"
#include "app/features/feedback/feedback_submit.h"
#include "app/features/feedback/models/feedback_list_item.h"
#include "app/features/feedback/providers/feedback_provider.h"
#include "runtime/error_text.h"

using app::FeedbackListItem;
using nlohmann::json;

namespace {

// A valid element as the server sends it. Tests change or erase one key of a fresh copy, so a
// failure can be traced to that key.
json entry() {
  return json::parse(R"({"id": 7, "user_id": 3, "type": "连接问题", "content": "连不上", "img_url": null,
                         "status": 1, "reply": null, "created_at": "2024-05-01 08:00:00",
                         "updated_at": "2024-05-01 09:00:00"})");
}

}  // namespace

TEST(FeedbackListItem, ReadsAndWritesItsKeys) {
  auto o = entry();
  o["id"] = 7.9;  // truncated
  const auto item = FeedbackListItem::fromJson(o);
  EXPECT_EQ(item.id, 7);
  EXPECT_EQ(item.status, 1);
  EXPECT_EQ(item.imgUrl, std::nullopt);
  // Writing and reading back must give an equal item, which catches a key that is written under
  // another name or form than it is read.
  EXPECT_EQ(FeedbackListItem::fromJson(json(item.toJson())), item);
  EXPECT_EQ(item.toString(),
            "FeedbackListItem(id: 7, userId: 3, type: 连接问题, content: 连不上, imgUrl: null, status: 1, reply: null, "
            "createdAt: 2024-05-01 08:00:00, updatedAt: 2024-05-01 09:00:00)");
}

TEST(FeedbackListItem, AMemberOfTheWrongTypeFailsTheWholeList) {
  // Values are not converted: the text "7" is no id and the number 20240501 is no created_at.
  // 1e300 is a number, but far outside the range of an integer, so it must throw instead of being
  // truncated like 7.9.
  const std::vector<std::pair<const char*, json>> cases = {
      {"id", "7"},  {"user_id", nullptr},     {"type", 1},   {"content", nullptr}, {"status", "2"}, {"img_url", 5},
      {"reply", 1}, {"created_at", 20240501}, {"id", 1e300},
  };
  for (const auto& [key, value] : cases) {
    auto element = entry();
    element[key] = value;
    // The valid entry comes first to show that one bad element throws for the whole list and is
    // not merely skipped.
    const json list = json::array({entry(), element});
    EXPECT_THROW(app::RemoteFeedbackList::_parse(list), rt::Error) << key << " = " << value.dump();
  }
  auto missing = entry();
  missing.erase("content");
  EXPECT_THROW(app::RemoteFeedbackList::_parse(json::array({missing})), rt::Error);
  EXPECT_THROW(app::RemoteFeedbackList::_parse(json::array({entry(), 5})), rt::Error);
}

TEST(FeedbackListItem, AMissingStatusFollowsTheReply) {
  // The fallback applies when the status key is absent: a reply with text gives 2, an empty or
  // null reply gives 0. In the last case the key is there with 1, and the reply does not override
  // it.
  struct Case {
    json reply;
    bool hasStatus;
    int expected;
  };
  const Case cases[] = {
      {"已为您处理", false, 2},
      {"", false, 0},
      {nullptr, false, 0},
      {"已为您处理", true, 1},
  };
  for (const auto& c : cases) {
    auto o = entry();
    o["reply"] = c.reply;
    if (!c.hasStatus) o.erase("status");
    const auto list = app::RemoteFeedbackList::_parse(json::array({o}));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].status, c.expected) << o.dump();
  }
  // A status that is present as null is left alone, and null is no number.
  auto nullStatus = entry();
  nullStatus["status"] = nullptr;
  EXPECT_THROW(app::RemoteFeedbackList::_parse(json::array({nullStatus})), rt::Error);
}

TEST(FeedbackListItem, OnlyAJsonListIsAList) {
  // The last two values are strings that contain JSON. They are not parsed a second time, so even
  // the dump of a valid list counts as no list.
  for (const auto& data : {json(nullptr), json::object(), json("[]"), json(json::array({entry()}).dump())})
    EXPECT_TRUE(app::RemoteFeedbackList::_parse(data).isEmpty()) << data.dump();
  EXPECT_TRUE(app::RemoteFeedbackList::_parse(std::nullopt).isEmpty());
}

TEST(FeedbackImageUrls, ParsesOneAddressAJsonListOrJunk) {
  // Text that parses as a JSON array gives its elements, with null and "" dropped and 3 turned
  // into "3". Anything else, such as "[not json" or an object, comes back unchanged as a single
  // address, with its leading space kept.
  const std::vector<std::pair<QString, QStringList>> cases = {
      {"https://cdn.example/a.png", {"https://cdn.example/a.png"}},
      {R"(["https://cdn.example/a.png", "https://cdn.example/b.png"])",
       {"https://cdn.example/a.png", "https://cdn.example/b.png"}},
      {R"(  ["https://x/a.png", null, "", "https://x/b.png"] )", {"https://x/a.png", "https://x/b.png"}},
      {"[]", {}},
      {"[not json", {"[not json"}},
      {R"( {"a": 1})", {R"( {"a": 1})"}},
      {R"(["x", 3])", {"x", "3"}},
  };
  for (const auto& [text, urls] : cases) EXPECT_EQ(app::_parseUrls(text), urls) << text.toStdString();
}

TEST(FeedbackListModel, ShowsTheNewestFirstWithItsChip) {
  app::FeedbackListModel model;
  // The tester follows the model's signals and aborts the run when the model breaks the rules of
  // QAbstractItemModel, such as a row change that was not announced.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QList<FeedbackListItem> items;
  for (int i = 0; i < 3; ++i) {
    auto o = entry();
    o["id"] = i;
    // The items get the statuses 0, 1 and 5, where 5 has no chip of its own.
    o["status"] = i == 2 ? 5 : i;
    items.append(FeedbackListItem::fromJson(o));
  }
  model.setItems(items);
  const auto status = [&](int row) {
    return model.data(model.index(row), app::FeedbackListModel::StatusTextRole).toString();
  };
  // The model reverses the input: row 0 is the item with id 2 and status 5, row 2 is the item with
  // id 0 and status 0.
  EXPECT_EQ(status(0), "未知");
  EXPECT_EQ(status(1), "处理中");
  EXPECT_EQ(status(2), "已提交");
  EXPECT_EQ(app::feedbackStatusChip(2).text, "已回复");
  EXPECT_EQ(app::feedbackStatusChip(2).color, "#10B981");
  // A shorter list replaces the cards, and none is left.
  model.setItems(items.mid(0, 1));
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(status(0), "已提交");
  model.setItems({});
  EXPECT_EQ(model.rowCount(), 0);
}

// Thumbnails: a flag that changes keeps the rows, other pictures replace them.
TEST(FeedbackImagesModel, FlagsChangeInPlaceAndOtherPicturesReplaceTheRows) {
  app::FeedbackImagesModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The two spies tell an in-place change from a replacement, which the row data alone would not
  // show.
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  const app::FeedbackImageItem a{1, "/tmp/a.png", "a.png", true, std::nullopt};
  const app::FeedbackImageItem b{2, "/tmp/b.png", "b.png", true, std::nullopt};
  const auto flag = [&](int row, int role) { return model.data(model.index(row), role); };

  model.setItems({a, b});
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(flag(1, app::FeedbackImagesModel::NameRole).toString(), "b.png");
  EXPECT_EQ(flag(0, app::FeedbackImagesModel::SourceRole).toUrl(), QUrl::fromLocalFile("/tmp/a.png"));

  // Item a keeps its id, path and name while its upload ends with an address; b is the same as
  // before. So one dataChanged is expected and no further reset.
  model.setItems({a.copyWith(false, QString("https://cdn/a.png")), b});
  EXPECT_EQ(resets.count(), 1) << "only the first list reset the model";
  EXPECT_EQ(changes.count(), 1);
  EXPECT_FALSE(flag(0, app::FeedbackImagesModel::UploadingRole).toBool());
  EXPECT_TRUE(flag(0, app::FeedbackImagesModel::UploadedRole).toBool());

  // Removing a picture changes which pictures are listed, so this counts as a second reset and b
  // moves to row 0.
  model.setItems({b});
  EXPECT_EQ(resets.count(), 2);
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(flag(0, app::FeedbackImagesModel::NameRole).toString(), "b.png");
  model.setItems({});
  EXPECT_EQ(model.rowCount(), 0);
}

TEST(FeedbackCommitBody, CarriesOnlyUploadedAddressesAsAJsonText) {
  // An item that is no longer uploading and has no address stands for a failed upload. It is left
  // out of the body, while the order of the others is kept.
  app::FeedbackImageItem done{1, "/tmp/a.png", "a.png", false, QString("https://cdn/a.png")};
  app::FeedbackImageItem failed{2, "/tmp/b.png", "b.png", false, std::nullopt};
  app::FeedbackImageItem second{3, "/tmp/c.png", "c.png", false, QString("https://cdn/c.png")};
  const auto body = app::feedbackCommitBody(app::FeedbackType::payment, "充值没到账", {done, failed, second});
  // The compare covers the key order too: type comes before content, which a sorting JSON object
  // would swap. The escaped quotes show that img_url is a string and not an array.
  EXPECT_EQ(body.dump(),
            R"({"type":"充值问题","content":"充值没到账","img_url":"[\"https://cdn/a.png\",\"https://cdn/c.png\"]"})");
  // With no uploaded picture left, the key is absent instead of holding an empty list.
  EXPECT_FALSE(app::feedbackCommitBody(app::FeedbackType::other, "x", {failed}).contains("img_url"));
}
