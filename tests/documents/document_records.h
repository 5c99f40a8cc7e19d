/*
 * Builds a receipt and an invoice as Json values for tests to alter. Each call returns a value of
 * its own, so a change in one test does not reach another. The invoice starts as the receipt, so
 * an edit to their shared fields changes both.
 */
#pragma once

// Issued documents as the store writes them, for the tests to vary.

#include "store/json.h"

namespace rivanta::test {

inline Json receiptRecord()
{
    return Json::parse(R"({
      "type": "receipt", "number": "R-2026-00001", "issuedAt": "2026-03-05T14:07:00.000",
      "bookingNumber": "B-2026-1234567",
      "hotel": {"name": "فندق النخيل", "phone": "07701234567", "address": "بغداد - الكرادة",
                "email": "info@palm-hotel.iq", "receiptNote": "نشكركم لاختيار فندقنا ونتمنى لكم إقامة مريحة."},
      "guest": "أحمد علي حسن", "identity": "A1234567", "phone": "0780 555 1234", "room": "204", "floor": 2,
      "checkin": "2026-03-05T14:07:00.000", "status": "checked-in"
    })");
}

inline Json invoiceRecord()
{
    Json document = receiptRecord();
    document["type"] = "invoice";
    document["number"] = "I-2026-00007";
    document["issuedAt"] = "2026-03-08T11:30:00.000";
    document["status"] = "checked-out";
    document["checkout"] = "2026-03-08T11:30:00.000";
    document["days"] = 3;
    document["rate"] = 25000;
    // Three days at 25000; with 50000 paid, 25000 is still owed.
    document["total"] = 75000;
    document["paid"] = 50000;
    return document;
}

}  // namespace rivanta::test
