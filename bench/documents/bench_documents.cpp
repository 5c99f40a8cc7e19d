// Building one invoice, font loading included, as the preview does after a click. Goal: under 50 ms.

#include "documents/hotel_documents.h"

#include <benchmark/benchmark.h>

namespace {

// The amounts agree with each other: 3 days at 25000 make 75000, and 50000 paid leaves 25000
// owing.
rivanta::Json invoice()
{
    return rivanta::Json::parse(R"({
      "type": "invoice", "number": "I-2026-00007", "issuedAt": "2026-03-08T11:30:00.000",
      "bookingNumber": "B-2026-1234567",
      "hotel": {"name": "فندق النخيل الذهبي", "phone": "07701234567", "address": "بغداد - الكرادة، شارع 62",
                "email": "info@palm-hotel.iq", "receiptNote": "نشكركم لاختيار فندقنا ونتمنى لكم إقامة مريحة."},
      "guest": "أحمد علي حسن", "identity": "A1234567", "phone": "0780 555 1234", "room": "204", "floor": 2,
      "checkin": "2026-03-05T14:07:00.000", "status": "checked-out", "checkout": "2026-03-08T11:30:00.000",
      "days": 3, "rate": 25000, "total": 75000, "paid": 50000
    })");
}

void buildInvoice(benchmark::State &state)
{
    // Parsed once before the loop, so the timing covers the build and not the JSON parsing.
    const rivanta::Json document = invoice();
    for (auto _ : state) {
        QByteArray pdf = rivanta::HotelDocumentService::build(document);
        // Nothing else uses the result; this keeps the compiler from dropping work as unused.
        benchmark::DoNotOptimize(pdf.data());
    }
}
// Reported in milliseconds, to compare directly with the 50 ms goal.
BENCHMARK(buildInvoice)->Unit(benchmark::kMillisecond);

}  // namespace
