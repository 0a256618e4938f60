/*
 * Each prompt of the connect flow becomes one line in an ordered list and is then answered at once
 * or parked on a completion until the test lets it go. The hold flags are read when a prompt is
 * shown, so they must be set before the flow gets there; a later change leaves open prompts as
 * they are.
 */
#pragma once

#include <QStringList>
#include <memory>
#include <vector>

#include "app/features/connect/dialogs/connect_prompts.h"
#include "app/features/connect/flow/shared_completion.h"

namespace testing_support {

// Records what the flow shows; the warning answers `warningAnswer`, or is
// held open until release() when `holdWarnings` is set; with
// `holdRecharge` the recharge dialog stays open until closeRecharge().
class FakePrompts : public app::ConnectPrompts {
 public:
  QStringList events;
  WarningChoice warningAnswer = WarningChoice::continueConnecting;
  bool holdWarnings = false;
  bool holdRecharge = false;

  rt::Task<WarningChoice> warning(QString alert) override {
    events << QStringLiteral("warning: ") + alert;
    if (!holdWarnings) co_return warningAnswer;
    auto gate = std::make_shared<app::SharedCompletion>();
    gates_.push_back(gate);
    co_await gate->wait();
    // Read after the wait, because release() stores its answer before it finishes the gates. A
    // held warning therefore ignores warningAnswer.
    co_return heldAnswer_;
  }
  rt::Task<void> vipRecharge(QString message) override {
    events << QStringLiteral("vip: ") + message;
    if (!holdRecharge) co_return;
    auto gate = std::make_shared<app::SharedCompletion>();
    rechargeGates_.push_back(gate);
    co_await gate->wait();
  }
  void error(QString message) override { events << QStringLiteral("error: ") + message; }
  void snack(QString text, rt::Millis duration) override {
    events << QStringLiteral("snack: %1 (%2 ms)").arg(text).arg(duration.count());
  }

  std::size_t heldWarnings() const { return gates_.size(); }
  std::size_t heldRecharges() const { return rechargeGates_.size(); }
  void closeRecharge() {
    // The list is emptied before a gate finishes: a resumed flow may open another dialog at once,
    // and its gate must not land in the list being walked.
    auto gates = std::move(rechargeGates_);
    for (auto& g : gates) g->finish();
  }
  void release(WarningChoice answer) {
    heldAnswer_ = answer;
    auto gates = std::move(gates_);
    for (auto& g : gates) g->finish();
  }

 private:
  WarningChoice heldAnswer_ = WarningChoice::continueConnecting;
  std::vector<std::shared_ptr<app::SharedCompletion>> gates_;
  std::vector<std::shared_ptr<app::SharedCompletion>> rechargeGates_;
};

}  // namespace testing_support
