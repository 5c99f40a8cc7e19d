// The row changes the list models work out by hand, checked by Qt's own model tester: for each
// change (rows before → rows after) the rows end as asked, and no model is ever reset.

#include "store/store_fixture.h"
#include "ui/shared/booking_rows_model.h"
#include "ui/shared/record_rows_model.h"
#include "ui/shared/reservation_dialogs.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <cstring>

namespace rivanta::test {
namespace {

struct RowsCase {
    const char *name;
    std::vector<int> before, after;  // positions in a pool of records
};

// What both record models meet: a first showing, bookings and deletions anywhere, a search that
// narrows or widens the list, and everything replaced.
const std::vector<RowsCase> kRowsCases{
    {"first rows", {}, {0, 1, 2}},
    {"one at the top", {1, 2}, {0, 1, 2}},
    {"one at the end", {0, 1}, {0, 1, 2}},
    {"one from the middle", {0, 1, 2, 3}, {0, 2, 3}},
    {"a narrowing search", {0, 1, 2, 3, 4}, {1, 3}},
    {"a widening search", {1, 3}, {0, 1, 2, 3, 4}},
    {"runs apart", {0, 3}, {0, 1, 2, 3, 4, 5}},
    {"all gone", {0, 1}, {}},
    {"all replaced", {0, 1}, {2, 3, 4}},
    {"unchanged", {0, 1, 2}, {0, 1, 2}},
};

class ModelRowsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        openAndLoad(std::nullopt);
        for (int i = 0; i < 6; ++i)
            pool.push_back(makeRecord(Json{{"id", 100 + i}, {"guest", "Guest " + std::to_string(i)}}));
    }

    RecordList records(const std::vector<int> &positions) const
    {
        RecordList out;
        for (int p : positions)
            out.push_back(pool[size_t(p)]);
        return out;
    }

    // Counts resets from here on.
    void countResets(QAbstractItemModel &model)
    {
        resets = 0;
        QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [this] { ++resets; });
    }

    RecordList pool;
    int resets = 0;
};

TEST_F(ModelRowsTest, BookingRowsFollowEveryChangeWithoutAReset)
{
    std::vector<RowsCase> cases = kRowsCases;
    // The stays table may be shown in another order (a search lists the oldest first).
    cases.push_back({"reversed", {0, 1, 2}, {2, 1, 0}});
    cases.push_back({"one moved", {0, 1, 2, 3}, {0, 2, 1, 3}});
    for (const RowsCase &c : cases) {
        SCOPED_TRACE(c.name);
        BookingRowsModel model(*store);
        model.show(records(c.before));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        countResets(model);
        model.show(records(c.after));
        EXPECT_EQ(model.rows(), records(c.after));
        EXPECT_EQ(model.rowCount(), int(c.after.size()));
        EXPECT_EQ(resets, 0);
    }

    // A booking and a deletion seen in one diff (the table was hidden meanwhile): the rows both
    // lists share stay, only the deleted one goes.
    BookingRowsModel model(*store);
    model.show(records({2, 1, 0}));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.show(records({3, 2, 1}));
    EXPECT_EQ(model.rows(), records({3, 2, 1}));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 2);
    EXPECT_EQ(removed[0][2].toInt(), 2);
}

// The widest texts follow the rows through every diff, and a record edited in place.
TEST_F(ModelRowsTest, BookingRowsKnowTheirWidestTexts)
{
    // Record i has a phone of i + 1 digits.
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i]->edit([i](Json &r) { r["phone"] = std::string(i + 1, char('1' + i)); });
    std::vector<RowsCase> cases = kRowsCases;
    cases.push_back({"reversed", {0, 1, 2}, {2, 1, 0}});
    cases.push_back({"one moved", {0, 1, 2, 3}, {0, 2, 1, 3}});
    for (const RowsCase &c : cases) {
        SCOPED_TRACE(c.name);
        BookingRowsModel model(*store);
        model.show(records(c.before));
        model.show(records(c.after));
        const int most = c.after.empty() ? -1 : *std::max_element(c.after.begin(), c.after.end());
        EXPECT_EQ(model.widest().value(2), most < 0 ? QString() : QString(most + 1, QChar('1' + most)));
    }
    BookingRowsModel model(*store);
    model.show(records({0, 1}));
    pool[0]->edit([](Json &r) { r["phone"] = "+964 750 111 2222"; });
    model.show(records({0, 1}));
    EXPECT_EQ(model.widest().value(2), "+964 750 111 2222");
}

class ValueRows : public RecordRowsModel {
public:
    ValueRows() : RecordRowsModel({"value"}, nullptr) {}
};

TEST_F(ModelRowsTest, RecordRowsFollowEveryChangeWithoutAReset)
{
    // A record's row value moves with a revision, so kept rows may change their values too.
    const auto rows = [this](const std::vector<int> &positions, int revision) {
        std::vector<RecordRowsModel::Row> out;
        for (int p : positions)
            out.push_back({pool[size_t(p)], {QVariant(p * 10 + revision)}});
        return out;
    };
    for (int revision : {0, 1}) {
        for (const RowsCase &c : kRowsCases) {
            SCOPED_TRACE(std::string(c.name) + (revision ? ", values moved" : ""));
            ValueRows model;
            model.sync(rows(c.before, 0));
            QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
            countResets(model);
            model.sync(rows(c.after, revision));
            ASSERT_EQ(model.count(), int(c.after.size()));
            for (size_t i = 0; i < c.after.size(); ++i) {
                EXPECT_EQ(model.recordAt(int(i)), pool[size_t(c.after[i])]) << i;
                EXPECT_EQ(model.value(int(i), "value"), QVariant(c.after[i] * 10 + revision)) << i;
            }
            EXPECT_EQ(resets, 0);
        }
    }
}

// Rows replaced in place (another floor's rooms): the places both lists have are kept and
// changed, so their items stay; only the surplus is removed or inserted, at the end.
TEST_F(ModelRowsTest, ReplacedRowsKeepTheirPlaces)
{
    for (const RowsCase &c : kRowsCases) {
        SCOPED_TRACE(c.name);
        ValueRows model;
        std::vector<RecordRowsModel::Row> before, after;
        for (int p : c.before)
            before.push_back({pool[size_t(p)], {QVariant(p)}});
        for (int p : c.after)
            after.push_back({pool[size_t(p)], {QVariant(p * 10)}});
        model.sync(std::move(before));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        countResets(model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&model, &RecordRowsModel::countChanged);
        model.replace(std::move(after));

        ASSERT_EQ(model.count(), int(c.after.size()));
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(model.recordAt(int(i)), pool[size_t(c.after[i])]) << i;
            EXPECT_EQ(model.value(int(i), "value"), QVariant(c.after[i] * 10)) << i;
        }
        const int kept = int(std::min(c.before.size(), c.after.size()));
        for (const QSignalSpy *spy : {&removed, &inserted}) {
            for (const QList<QVariant> &change : *spy)
                EXPECT_EQ(change[1].toInt(), kept) << "a kept place was removed or inserted";
        }
        EXPECT_EQ(removed.size(), c.before.size() > c.after.size() ? 1 : 0);
        EXPECT_EQ(inserted.size(), c.after.size() > c.before.size() ? 1 : 0);
        EXPECT_EQ(counted.size(), c.before.size() != c.after.size() ? 1 : 0);
        EXPECT_EQ(resets, 0);
    }
}

TEST_F(ModelRowsTest, PaymentDaysFollowEveryChangeWithoutAReset)
{
    // Paid days are written as digits ("13": days 1 and 3).
    struct Days {
        std::int64_t days;
        const char *price, *paid;
    };
    const struct {
        const char *name;
        Days before, after;
        const char *paidAfter;  // as shown, within the days
    } cases[] = {
        {"first days", {0, "", ""}, {3, "50", ""}, ""},
        {"a day begins", {3, "50", "1"}, {4, "50", "1"}, "1"},
        {"a day is paid", {3, "50", "1"}, {3, "50", "31"}, "13"},
        {"a payment taken back", {3, "50", "12"}, {3, "50", "2"}, "2"},
        {"a new price", {3, "50", "2"}, {3, "75", "2"}, "2"},
        {"fewer days", {5, "50", "145"}, {2, "50", "145"}, "1"},
        {"days outside the stay", {2, "50", ""}, {2, "50", "0322"}, "2"},
        {"no days", {3, "50", "1"}, {0, "50", "1"}, ""},
    };
    const auto days = [](const char *digits) {
        std::vector<std::int64_t> out;
        for (const char *d = digits; *d; ++d)
            out.push_back(*d - '0');
        return out;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PaymentDaysModel model;
        model.show(c.before.days, c.before.price, days(c.before.paid));
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        countResets(model);
        model.show(c.after.days, c.after.price, days(c.after.paid));
        ASSERT_EQ(model.rowCount(), int(c.after.days));
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex at = model.index(row);
            const bool paid = std::strchr(c.paidAfter, '0' + row + 1) != nullptr;
            EXPECT_EQ(model.data(at, PaymentDaysModel::DayRole), QVariant(row + 1));
            EXPECT_EQ(model.data(at, PaymentDaysModel::PriceRole), QVariant(QString(c.after.price))) << row;
            EXPECT_EQ(model.data(at, PaymentDaysModel::PaidRole), QVariant(paid)) << row;
        }
        EXPECT_EQ(resets, 0);
    }
}

}  // namespace
}  // namespace rivanta::test
