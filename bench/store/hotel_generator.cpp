/*
 * Builds the stored JSON text of a made-up hotel from three counts. It reads no clock and no
 * random source: names, prices and stay lengths are arithmetic on loop indexes, and times count
 * back from a fixed moment. Floors and rooms come first, because the stays then go round the rooms
 * in turn, oldest first, copying each room's number, floor and price. The newest stays mark their
 * rooms occupied, and the document counters run through the whole loop to give the next free
 * numbers at the end.
 */
#include "hotel_generator.h"

#include "store/json.h"
#include "store/numbers.h"
#include "store/time_stamp.h"

#include <array>

namespace rivanta::bench {

namespace {

// Times here are in microseconds: 3600 seconds times 1,000,000.
constexpr std::int64_t kHour = 3'600'000'000;

// Keep the array sizes equal to the number of names: a missing entry would be a null pointer, from
// which no string can be built.
const std::array<const char *, 24> kFirstNames = {
    "محمد", "علي", "حسين", "أحمد", "عمر",     "مصطفى", "يوسف", "كرار", "زينب",  "فاطمة", "مريم",  "نور",
    "سارة", "هدى", "رقية", "آية",  "عبدالله", "حيدر",  "جعفر", "ليلى", "إسراء", "بنين",  "مرتضى", "سجاد"};
const std::array<const char *, 12> kFatherNames = {"جاسم", "كاظم", "عباس", "صالح", "حسن",     "خالد",
                                                   "سعيد", "ناصر", "رشيد", "فاضل", "إبراهيم", "قاسم"};
const std::array<const char *, 12> kFamilyNames = {"الجبوري", "العبيدي", "الساعدي", "التميمي", "الدليمي", "الربيعي",
                                                   "الخزرجي", "الموسوي", "الحسيني", "الزبيدي", "الشمري",  "الكعبي"};

Json hotelInfo()
{
    return Json{{"name", "فندق قصر الرافدين"},
                {"phone", "07701234567"},
                {"address", "بغداد - الكرادة - شارع 62"},
                {"email", "info@rafidain-palace.iq"},
                {"receiptNote", "نشكركم لاختيار فندقنا ونتمنى لكم إقامة مريحة."}};
}

// Repeatable digits: the same seed gives the same text. The multiplication wraps modulo 2^64,
// which is well defined for unsigned numbers.
std::string digits(std::uint64_t seed, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Uses the high bits, because the low bits of such a generator repeat after short periods.
        out += char('0' + (seed >> 33) % 10);
    }
    return out;
}

}  // namespace

std::string generateHotel(int reservationCount, int floorCount, int roomsPerFloor)
{
    Json floors = Json::array();
    Json rooms = Json::array();
    for (int floor = 1; floor <= floorCount; ++floor) {
        floors.push_back(Json{{"id", floor}, {"number", floor}, {"name", "الطابق " + std::to_string(floor)}});
        for (int n = 1; n <= roomsPerFloor; ++n) {
            // Floor 2, room 4 becomes 204. A 101st room on floor 1 would become 201 and clash with
            // floor 2, hence the limit of 99.
            const int id = floor * 100 + n;
            // Room 101 gets capacity 1 + 1 = 2 and price 40000 + 5000 * 16 = 120000, the highest
            // price possible.
            rooms.push_back(Json{{"id", 1700000000000000 + id},
                                 {"number", std::to_string(id)},
                                 {"capacity", 1 + (id % 4)},
                                 {"price", 40000 + 5000 * (id % 17)},
                                 {"status", "available"},
                                 {"guest", ""},
                                 {"floorId", floor}});
        }
    }

    const Json hotel = hotelInfo();
    Json reservations = Json::array();
    std::int64_t receipts = 0, invoices = 0;
    for (int i = 0; i < reservationCount; ++i) {
        // There must be at least one room when stays are asked for, since the next line divides by
        // this count.
        const int roomCount = int(rooms.size());
        const int roomIndex = i % roomCount;
        Json &room = rooms[roomIndex];
        // The last stay began 2.5 hours before now; with 35 000 stays the first began 87 500 hours
        // before.
        const std::int64_t checkin = kGeneratedNow - std::int64_t(reservationCount - i) * (5 * kHour / 2);
        // Each room takes a guest every 75 hours; stays last 12 to 71 hours, the last one goes on.
        const bool stillIn = i >= reservationCount - roomCount;
        // Stay 1 gives 7919 % 60 = 59, so 71 hours. That fits the 75 hours between guests of 30
        // rooms; with 28 rooms the gap is 70 hours and stays could overlap.
        const std::int64_t length = (12 + (i * 7919) % 60) * kHour;
        const std::int64_t checkout = checkin + length;
        // Each started day counts, and an exact 24 hours already gives 2: 12 hours is 1 day, 71
        // hours is 3.
        const std::int64_t days = length / (24 * kHour) + 1;
        const std::string guest = std::string(kFirstNames[i % kFirstNames.size()]) + " " +
                                  kFatherNames[(i / 3) % kFatherNames.size()] + " " +
                                  kFamilyNames[(i / 7) % kFamilyNames.size()];
        // Check-ins lie hours apart and the addition is below a millisecond, so ids stay unique.
        const std::int64_t id = checkin + i % 1000;

        Json paidDays = Json::array();
        Json paidAt = Json::object();
        // Every third finished stay leaves its last day unpaid. For a one-day stay that gives 0,
        // which the loop raises to 1, so each stay has at least one paid day.
        const std::int64_t paidCount = stillIn ? 1 : days - (i % 3 == 0 ? 1 : 0);
        for (std::int64_t d = 1; d <= std::max<std::int64_t>(paidCount, 1); ++d) {
            paidDays.push_back(d);
            if (i % 10 != 0)  // some stays date from before payment moments were kept
                paidAt[std::to_string(d)] = formatTimeStamp(checkin + (d - 1) * 24 * kHour + kHour);
        }

        Json r{{"id", id},
               {"guest", guest},
               {"idno", digits(i, 12)},
               {"phone", "07" + digits(i + 7, 9)},
               {"room", room["number"]},
               {"floorId", room["floorId"]},
               {"rate", room["price"]},
               {"checkin", formatTimeStamp(checkin)},
               {"checkout", stillIn ? Json() : Json(formatTimeStamp(checkout))},
               {"status", stillIn ? "checked-in" : "checked-out"},
               {"paidDays", paidDays},
               {"paidAt", paidAt},
               {"documents", Json::object()},
               {"bookingNumber", formatBookingNumber(localYear(checkin), Json(id))}};

        // Reads the stay through references, so call it only after r is filled and before r is
        // moved into the list.
        auto document = [&](const char *type, std::int64_t counter, std::int64_t issuedAt) {
            Json doc{{"type", type},
                     {"number", formatDocumentNumber(type, localYear(issuedAt), counter)},
                     {"issuedAt", formatTimeStamp(issuedAt)},
                     {"bookingNumber", r["bookingNumber"]},
                     {"hotel", hotel},
                     {"guest", r["guest"]},
                     {"identity", r["idno"]},
                     {"phone", r["phone"]},
                     {"room", r["room"]},
                     {"floor", r["floorId"]},
                     {"checkin", r["checkin"]},
                     {"status", std::string(type) == "invoice" ? "checked-out" : "checked-in"}};
            // With the default rooms, finished stay 3 lasts 69 hours in room 104 at 50000: 3 days
            // total 150000, and 2 paid days make 100000.
            if (std::string(type) == "invoice") {
                doc["checkout"] = r["checkout"];
                doc["days"] = days;
                doc["rate"] = r["rate"];
                doc["total"] = days * r["rate"].get<std::int64_t>();
                doc["paid"] = std::int64_t(paidDays.size()) * r["rate"].get<std::int64_t>();
            }
            return doc;
        };
        // Issued one minute after check-in; the counter is raised first, so numbering starts at 1.
        r["documents"]["receipt"] = document("receipt", ++receipts, checkin + 60'000'000);
        if (!stillIn)
            r["documents"]["invoice"] = document("invoice", ++invoices, checkout + 60'000'000);
        // These last stays cover consecutive indexes, so no room is marked twice. With fewer stays
        // than rooms, the rest remain available.
        if (stillIn) {
            room["status"] = "occupied";
            room["guest"] = guest;
        }
        reservations.push_back(std::move(r));
    }

    // The counters hold the last number used, so the next free one is one higher.
    return Json{{"floors", floors},
                {"rooms", rooms},
                {"reservations", reservations},
                {"hotelInfo", hotel},
                {"nextReceiptNumber", receipts + 1},
                {"nextInvoiceNumber", invoices + 1}}
        .dump();
}

}  // namespace rivanta::bench
