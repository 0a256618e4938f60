/*
 * Checks the node selection page with its two region providers replaced by small coroutines, so no
 * server takes part. The overrides must be pushed before load() builds the page. Each list then
 * ends as loaded, empty or failed in the view model, and the tests compare that state with what is
 * visible. The free and the full list are independent: one may fail while the other shows its
 * rows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <stdexcept>

#include "app/features/nodes/node_selection/node_selection_view_model.h"
#include "app/features/nodes/node_selection/region_row_model.h"
#include "app/features/nodes/region/region_lists.h"
#include "support/qml/qml_screen_fixture.h"

using Section = app::NodeSelectionViewModel;

namespace {

app::Region region(int id, const char* iso, const char* name, app::RegionSource source) {
  return app::Region::fromServer({{"id", id}, {"iso_code", iso}, {"country_name", name}}, source);
}

rt::Task<std::vector<app::Region>> twoFree(rt::Ref&) {
  co_return std::vector<app::Region>{region(1, "HK", "香港", app::RegionSource::free),
                                     region(2, "JP", "日本", app::RegionSource::free)};
}
rt::Task<std::vector<app::Region>> noFull(rt::Ref&) { co_return std::vector<app::Region>{}; }
rt::Task<std::vector<app::Region>> failing(rt::Ref&) {
  // The co_return below is never reached but makes this function a coroutine; without it the
  // exception would leave the call itself instead of passing through the task's promise.
  throw std::runtime_error("网络请求失败");
  co_return std::vector<app::Region>{};
}

class NodePageTest : public testing_support::QmlScreenFixture {};

// Each section shows how its own list fares; the rows keep the model rules.
TEST_F(NodePageTest, SectionsShowTheirListsAndRowsFollowTheSelection) {
  overrides.push_back(app::freeRegionsProvider.overrideWith(&twoFree));
  overrides.push_back(app::allRegionsProvider.overrideWith(&failing));
  ASSERT_TRUE(load("NodeSelectionScreen"));
  auto* vm = object<app::NodeSelectionViewModel>();
  ASSERT_TRUE(vm);
  // Attached before the wait so that row changes made while loading are checked too; Fatal aborts
  // the run on the first broken model signal.
  QAbstractItemModelTester freeRows(vm->freeRegions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester fullRows(vm->fullRegions(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  ASSERT_TRUE(waitUntil([&] { return vm->freeState() == Section::Loaded && vm->fullState() == Section::Error; }));
  EXPECT_EQ(vm->freeRegions()->rowCount(), 2);
  EXPECT_TRUE(shown(item("freeSection")));
  EXPECT_TRUE(shown(item("fullSection")));

  auto* rows = vm->freeRegions();
  const auto selected = [&](int row) {
    return rows->data(rows->index(row), app::RegionRowModel::SelectedRole).toBool();
  };
  // Selection goes by uid, not by row number, so the uid is read back from row 1 first.
  const QString second = rows->data(rows->index(1), app::RegionRowModel::UidRole).toString();
  ASSERT_FALSE(second.isEmpty());
  rows->setSelectedUid(second);
  EXPECT_FALSE(selected(0));
  EXPECT_TRUE(selected(1));
  rows->setRegions({});
  EXPECT_EQ(rows->rowCount(), 0);
}

TEST_F(NodePageTest, AnEmptyListHidesItsSection) {
  // Despite its name, noFull serves as the free list here.
  overrides.push_back(app::freeRegionsProvider.overrideWith(&noFull));
  overrides.push_back(app::allRegionsProvider.overrideWith(&twoFree));
  ASSERT_TRUE(load("NodeSelectionScreen"));
  auto* vm = object<app::NodeSelectionViewModel>();
  ASSERT_TRUE(vm);
  ASSERT_TRUE(waitUntil([&] { return vm->freeState() == Section::Empty && vm->fullState() == Section::Loaded; }));
  EXPECT_FALSE(shown(item("freeSection")));
  EXPECT_TRUE(shown(item("fullSection")));
}

}  // namespace
